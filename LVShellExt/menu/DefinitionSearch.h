#pragma once

#include <windows.h>
#include <msxml2.h>

#include <string>
#include <vector>

#include "commands/InstallLocation.h"

// Where ShellMenu.xml is looked for, in this order.
enum class DefinitionPlace
{
    RoamingAppData,
    LocalAppData,
    InstallDirectory,
};

// What became of one place.
enum class PlaceOutcome
{
    Loaded,             // this copy is in the document; the search stopped here
    NotLoaded,          // missing, unreadable or not well-formed: the search went on
    PathTooLong,        // the joined path would not fit whole; counts as not loaded
    NoFolder,           // the application-data folder cannot be named: the search gave up
    NoInstallDirectory, // see `install`: the search gave up
};

struct PlaceTried
{
    DefinitionPlace place;
    PlaceOutcome outcome;
    // The file that was (or would have been) loaded; empty when none could be named.
    const wchar_t* path;
    // For the installation directory: what the registry lookup found.
    InstallLookup install;
};

// Told about every place right after it was tried, while the document still holds
// what that load left behind (its parse error).
class DefinitionSearchObserver
{
public:
    virtual void Tried(const PlaceTried& tried, IXMLDOMDocument2* document) = 0;

protected:
    ~DefinitionSearchObserver() = default;
};

enum class DefinitionSearchResult
{
    Loaded,     // the document holds the first copy that loaded
    NoneLoaded, // not even the installed copy loaded: the popup gets the fixed entries only
    GaveUp,     // a folder or the installation directory could not be found: empty popup
};

// Loads the first copy of the definition file that loads into `document`: roaming
// application data, local application data, then the installation directory, whose
// file path goes into `installedPath`. A failing DOM call leaves as ComError.
DefinitionSearchResult SearchDefinition(IXMLDOMDocument2* document, wchar_t (&installedPath)[MAX_PATH],
                                        DefinitionSearchObserver* observer = nullptr);

// The folders the search reads from: both application-data folders and the
// installed copy's path, each that can be named. Named without being visited, so
// that a caller can tell whether the search could wait on a network share.
std::vector<std::wstring> DefinitionFolders();
