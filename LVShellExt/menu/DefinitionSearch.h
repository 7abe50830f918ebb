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

// The places of one Windows 11 right-click, each looked up at most once and only when
// first asked for: the drive test and the search share them. An application-data
// folder is named without being visited, since a redirected one may lie on a share
// the caller's thread must not wait on; the search then checks that it exists, as the
// lookup itself does when not told otherwise.
class DefinitionPlaces
{
public:
    DefinitionPlaces() = default;
    DefinitionPlaces(const DefinitionPlaces&) = delete;
    DefinitionPlaces& operator=(const DefinitionPlaces&) = delete;

    // The application-data folder's name; null when it cannot be named.
    const wchar_t* Folder(DefinitionPlace place) noexcept;
    // What the installation lookup found, and in `path` the installed copy's path
    // (empty unless found).
    InstallLookup InstalledFile(const wchar_t*& path) noexcept;

private:
    struct NamedFolder
    {
        bool asked = false;
        bool named = false;
        wchar_t path[MAX_PATH] = {};
    };
    NamedFolder folders_[2];
    bool installAsked_ = false;
    InstallLookup install_ = InstallLookup::NoProductKey;
    wchar_t installedPath_[MAX_PATH] = {};
};

// How a search ended, and the installed copy's path where the search looked the
// installation up and found it (else empty).
struct DefinitionSearchOutcome
{
    DefinitionSearchResult result;
    std::wstring installedPath;
};

// Loads the first copy of the definition file that loads into `document`: roaming
// application data, local application data, then the installation directory. Each
// place is looked up when the search gets there, or taken from `places` when given.
// A failing DOM call leaves as ComError.
DefinitionSearchOutcome SearchDefinition(IXMLDOMDocument2* document, DefinitionSearchObserver* observer = nullptr,
                                         DefinitionPlaces* places = nullptr);

// The folders the search reads from: both application-data folders and the
// installed copy's path, each that can be named, so that a caller can tell whether
// the search could wait on a slow drive.
std::vector<std::wstring> DefinitionFolders(DefinitionPlaces& places);
