#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "menu/DefinitionSearch.h"
#include "win/ComPtr.h"
#include "xml/XmlDocument.h"

// One place the handler's search looked at, with what the reader needs to know
// about a copy that did not load.
struct TriedLocation
{
    DefinitionPlace place = DefinitionPlace::RoamingAppData;
    PlaceOutcome outcome = PlaceOutcome::NotLoaded;
    std::wstring path;
    InstallLookup install = InstallLookup::Found;
    bool fileExists = false;
    HRESULT openResult = S_OK; // a copy that is there but could not be opened
    bool parseErrorRead = false;
    XmlParseError parseError;
};

// Why the copy at the location's path, which is there, did not load into the document:
// it could not be opened, or the document's parse error says.
void ReadWhyNotLoaded(IXMLDOMDocument2* document, TriedLocation& location);

// The handler's own search, run again with a witness.
struct DefinitionReport
{
    HRESULT failure = S_OK;  // a DOM call that failed; the search then stopped there
    DefinitionSearchResult result = DefinitionSearchResult::GaveUp;
    std::vector<TriedLocation> tried;
    ComPtr<IXMLDOMDocument2> document;  // holds the file used when result is Loaded
    std::wstring usedPath;
};

DefinitionReport SearchLikeTheHandler();

// Why a copy that was tried did not load: "missing", or the parser's reason and where.
std::wstring NotLoadedReason(const TriedLocation& location);

// What became of one place: "used", or why it was passed over or ended the search.
std::wstring Outcome(const TriedLocation& location);

// The report for the reader: the file used, then every place in order.
std::wstring FormatDefinitionReport(const DefinitionReport& report);
