#include "handler/DefinitionSearch.h"

#include <shlobj.h>

#include "win/WholePath.h"
#include "xml/XmlDocument.h"

namespace
{
constexpr wchar_t kDefinitionInFolder[] = L"Kestrane Software\\Lorvane\\ShellMenu.xml";
constexpr wchar_t kDefinitionFile[] = L"ShellMenu.xml";

void Report(DefinitionSearchObserver* observer, IXMLDOMDocument2* document, const PlaceTried& tried)
{
    if (observer)
        observer->Tried(tried, document);
}

// The copy in one of the user's application-data folders. A folder that cannot be
// named ends the search; a path too long to hold counts as a copy that did not load.
PlaceOutcome LoadFromFolder(IXMLDOMDocument2* document, DefinitionPlace place, DefinitionSearchObserver* observer)
{
    const int folder = place == DefinitionPlace::RoamingAppData ? CSIDL_APPDATA : CSIDL_LOCAL_APPDATA;
    wchar_t path[MAX_PATH] = {};
    PlaceOutcome outcome = PlaceOutcome::NotLoaded;
    if (FAILED(::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)))
    {
        path[0] = L'\0';
        outcome = PlaceOutcome::NoFolder;
    }
    else if (!AppendWholePath(path, kDefinitionInFolder))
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
