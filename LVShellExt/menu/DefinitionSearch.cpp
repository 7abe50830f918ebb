#include "menu/DefinitionSearch.h"

#include <shlobj.h>

#include "commands/ProductNames.h"
#include "win/WholePath.h"
#include "xml/XmlDocument.h"

namespace
{

void Report(DefinitionSearchObserver* observer, IXMLDOMDocument2* document, const PlaceTried& tried)
{
    if (observer)
        observer->Tried(tried, document);
}

// The definition file's path below an application-data folder; false, with the
// folder unchanged, when the whole path would not fit.
bool JoinDefinitionPath(wchar_t (&path)[MAX_PATH]) noexcept
{
    wchar_t joined[MAX_PATH];
    ::lstrcpynW(joined, path, MAX_PATH);
    if (!AppendWholePath(joined, kDefinitionFolder) || !AppendWholePath(joined, kDefinitionFile))
        return false;
    ::lstrcpynW(path, joined, MAX_PATH);
    return true;
}

int FolderId(DefinitionPlace place) noexcept
{
    return place == DefinitionPlace::RoamingAppData ? CSIDL_APPDATA : CSIDL_LOCAL_APPDATA;
}

// The copy in one of the user's application-data folders. A folder that cannot be
// named ends the search; a path too long to hold counts as a copy that did not load.
PlaceOutcome LoadFromFolder(IXMLDOMDocument2* document, DefinitionPlace place, DefinitionSearchObserver* observer)
{
    wchar_t path[MAX_PATH] = {};
    PlaceOutcome outcome = PlaceOutcome::NotLoaded;
    if (FAILED(::SHGetFolderPathW(nullptr, FolderId(place), nullptr, SHGFP_TYPE_CURRENT, path)))
    {
        path[0] = L'\0';
        outcome = PlaceOutcome::NoFolder;
    }
    else if (!JoinDefinitionPath(path))
        outcome = PlaceOutcome::PathTooLong;
    else if (LoadXmlFile(document, path))
        outcome = PlaceOutcome::Loaded;
    Report(observer, document, {place, outcome, path, InstallLookup::Found});
    return outcome;
}
}

DefinitionSearchResult SearchDefinition(IXMLDOMDocument2* document, wchar_t (&installedPath)[MAX_PATH],
                                        DefinitionSearchObserver* observer)
{
    for (DefinitionPlace place : {DefinitionPlace::RoamingAppData, DefinitionPlace::LocalAppData})
    {
        const PlaceOutcome outcome = LoadFromFolder(document, place, observer);
        if (outcome == PlaceOutcome::NoFolder)
            return DefinitionSearchResult::GaveUp;
        if (outcome == PlaceOutcome::Loaded)
            return DefinitionSearchResult::Loaded;
    }

    const InstallLookup install = LookUpInstalledFile(kDefinitionFile, installedPath);
    if (install != InstallLookup::Found)
    {
        Report(observer, document,
               {DefinitionPlace::InstallDirectory, PlaceOutcome::NoInstallDirectory, installedPath, install});
        return DefinitionSearchResult::GaveUp;
    }
    const bool loaded = LoadXmlFile(document, installedPath);
    Report(observer, document,
           {DefinitionPlace::InstallDirectory, loaded ? PlaceOutcome::Loaded : PlaceOutcome::NotLoaded, installedPath,
            install});
    return loaded ? DefinitionSearchResult::Loaded : DefinitionSearchResult::NoneLoaded;
}

std::vector<std::wstring> DefinitionFolders()
{
    std::vector<std::wstring> folders;
    for (DefinitionPlace place : {DefinitionPlace::RoamingAppData, DefinitionPlace::LocalAppData})
    {
        // Unverified: a redirected folder is named from the registry, not looked at.
        wchar_t folder[MAX_PATH] = {};
        if (SUCCEEDED(::SHGetFolderPathW(nullptr, FolderId(place) | CSIDL_FLAG_DONT_VERIFY, nullptr,
                                         SHGFP_TYPE_CURRENT, folder)))
            folders.emplace_back(folder);
    }
    wchar_t installed[MAX_PATH] = {};
    if (LookUpInstalledFile(kDefinitionFile, installed) == InstallLookup::Found)
        folders.emplace_back(installed);
    return folders;
}
