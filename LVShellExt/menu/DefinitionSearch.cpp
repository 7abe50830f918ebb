#include "menu/DefinitionSearch.h"

#include <shlobj.h>
#include <shlwapi.h>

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

// The application-data folder as the lookup names it when told to verify it: a
// folder that does not exist cannot be named.
bool NameExistingFolder(DefinitionPlace place, DefinitionPlaces* places, wchar_t (&path)[MAX_PATH]) noexcept
{
    if (!places)
        return SUCCEEDED(::SHGetFolderPathW(nullptr, FolderId(place), nullptr, SHGFP_TYPE_CURRENT, path));
    const wchar_t* folder = places->Folder(place);
    if (!folder || !::PathFileExistsW(folder))
        return false;
    ::lstrcpynW(path, folder, MAX_PATH);
    return true;
}

// The copy in one of the user's application-data folders. A folder that cannot be
// named ends the search; a path too long to hold counts as a copy that did not load.
PlaceOutcome LoadFromFolder(IXMLDOMDocument2* document, DefinitionPlace place, DefinitionSearchObserver* observer,
                            DefinitionPlaces* places)
{
    wchar_t path[MAX_PATH] = {};
    PlaceOutcome outcome = PlaceOutcome::NotLoaded;
    if (!NameExistingFolder(place, places, path))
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

const wchar_t* DefinitionPlaces::Folder(DefinitionPlace place) noexcept
{
    NamedFolder& folder = folders_[place == DefinitionPlace::RoamingAppData ? 0 : 1];
    if (!folder.asked)
    {
        folder.asked = true;
        // Unverified: a redirected folder is named from the registry, not looked at.
        folder.named = SUCCEEDED(::SHGetFolderPathW(nullptr, FolderId(place) | CSIDL_FLAG_DONT_VERIFY, nullptr,
                                                    SHGFP_TYPE_CURRENT, folder.path));
    }
    return folder.named ? folder.path : nullptr;
}

InstallLookup DefinitionPlaces::InstalledFile(const wchar_t*& path) noexcept
{
    if (!installAsked_)
    {
        installAsked_ = true;
        install_ = LookUpInstalledFile(kDefinitionFile, installedPath_);
    }
    path = installedPath_;
    return install_;
}

DefinitionSearchOutcome SearchDefinition(IXMLDOMDocument2* document, DefinitionSearchObserver* observer,
                                         DefinitionPlaces* places)
{
    for (DefinitionPlace place : {DefinitionPlace::RoamingAppData, DefinitionPlace::LocalAppData})
    {
        const PlaceOutcome outcome = LoadFromFolder(document, place, observer, places);
        if (outcome == PlaceOutcome::NoFolder)
            return {DefinitionSearchResult::GaveUp, {}};
        if (outcome == PlaceOutcome::Loaded)
            return {DefinitionSearchResult::Loaded, {}};
    }

    wchar_t installedPath[MAX_PATH] = {};
    InstallLookup install = InstallLookup::Found;
    if (places)
    {
        const wchar_t* found = nullptr;
        install = places->InstalledFile(found);
        ::lstrcpynW(installedPath, found, MAX_PATH);
    }
    else
        install = LookUpInstalledFile(kDefinitionFile, installedPath);
    if (install != InstallLookup::Found)
    {
        Report(observer, document,
               {DefinitionPlace::InstallDirectory, PlaceOutcome::NoInstallDirectory, installedPath, install});
        return {DefinitionSearchResult::GaveUp, {}};
    }
    const bool loaded = LoadXmlFile(document, installedPath);
    Report(observer, document,
           {DefinitionPlace::InstallDirectory, loaded ? PlaceOutcome::Loaded : PlaceOutcome::NotLoaded, installedPath,
            install});
    return {loaded ? DefinitionSearchResult::Loaded : DefinitionSearchResult::NoneLoaded, installedPath};
}

std::vector<std::wstring> DefinitionFolders(DefinitionPlaces& places)
{
    std::vector<std::wstring> folders;
    for (DefinitionPlace place : {DefinitionPlace::RoamingAppData, DefinitionPlace::LocalAppData})
    {
        if (const wchar_t* folder = places.Folder(place))
            folders.emplace_back(folder);
    }
    const wchar_t* installed = nullptr;
    if (places.InstalledFile(installed) == InstallLookup::Found)
        folders.emplace_back(installed);
    return folders;
}
