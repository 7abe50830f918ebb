#include "rules/DefinitionReport.h"

#include "check/ElementLines.h"
#include "commands/ProductNames.h"
#include "console/ResultText.h"
#include "win/ComError.h"
#include "win/Text.h"

namespace
{
class Witness final : public DefinitionSearchObserver
{
public:
    explicit Witness(DefinitionReport& report) : report_(report) {}

    void Tried(const PlaceTried& tried, IXMLDOMDocument2* document) override
    {
        TriedLocation location;
        location.place = tried.place;
        location.outcome = tried.outcome;
        location.path = tried.path ? tried.path : L"";
        location.install = tried.install;
        if (!location.path.empty())
            location.fileExists = ::GetFileAttributesW(location.path.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (tried.outcome == PlaceOutcome::NotLoaded && location.fileExists)
            ReadWhyNotLoaded(document, location);
        report_.tried.push_back(std::move(location));
    }

private:
    DefinitionReport& report_;
};

const wchar_t* PlaceName(DefinitionPlace place)
{
    switch (place)
    {
    case DefinitionPlace::RoamingAppData:
        return L"roaming application data (CSIDL_APPDATA)";
    case DefinitionPlace::LocalAppData:
        return L"local application data (CSIDL_LOCAL_APPDATA)";
    case DefinitionPlace::InstallDirectory:
        break;
    }
    return L"installation directory (InstallLocation)";
}
}

void ReadWhyNotLoaded(IXMLDOMDocument2* document, TriedLocation& location)
{
    // The document keeps the parse error of the last file that reached the parser.
    ComPtr<IStream> file;
    location.openResult = OpenXmlFile(location.path.c_str(), file);
    if (FAILED(location.openResult))
        return;
    location.parseError = ParseError(document);
    location.parseErrorRead = true;
}

std::wstring NotLoadedReason(const TriedLocation& location)
{
    if (!location.fileExists)
        return L"missing";
    if (FAILED(location.openResult))
        return L"not readable: opening it failed with " + ResultText(location.openResult);
    if (!location.parseErrorRead)
        return L"did not load";
    const XmlParseError& error = location.parseError;
    std::wstring reason = TrimmedEnd(error.reason.c_str());
    long line = error.line;
    long column = error.column;
    // Some DOMs (Wine's) name neither reason nor line; the SAX reader of the same
    // parser does, at the last position it reached.
    if (line <= 0)
    {
        const ElementLines sax = ReadElementLines(location.path);
        if (sax.stop)
        {
            reason = TrimmedEnd(sax.stop->reason);
            line = sax.stop->line;
            column = sax.stop->column;
        }
    }
    std::wstring text = L"not well-formed, or unreadable: the parser says " +
                        (reason.empty() ? std::wstring(L"nothing more") : Quoted(reason)) + L" (error " +
                        HexCode(static_cast<unsigned long>(error.code));
    if (line > 0)
        text += L", stopped at line " + std::to_wstring(line) + L", column " + std::to_wstring(column);
    else
        text += L", no line given";
    return text + L")";
}

namespace
{
std::wstring InstallReason(InstallLookup install)
{
    switch (install)
    {
    case InstallLookup::NoProductKey:
        return std::wstring(L"no install key HKLM\\") + kProductKey;
    case InstallLookup::NoInstallLocation:
        return L"the install key has no readable InstallLocation value";
    case InstallLookup::Unusable:
        return L"InstallLocation is empty, or too long for a whole path";
    case InstallLookup::Found:
        break;
    }
    return L"found";
}
}

std::wstring Outcome(const TriedLocation& location)
{
    switch (location.outcome)
    {
    case PlaceOutcome::Loaded:
        return L"used";
    case PlaceOutcome::NotLoaded:
        return L"passed over: " + NotLoadedReason(location);
    case PlaceOutcome::PathTooLong:
        return L"passed over: the path would be longer than a whole path may be";
    case PlaceOutcome::NoFolder:
        return L"the folder cannot be named (SHGetFolderPathW failed): the handler gives up here";
    case PlaceOutcome::NoInstallDirectory:
        break;
    }
    return InstallReason(location.install) + L": the handler gives up here";
}

DefinitionReport SearchLikeTheHandler()
{
    DefinitionReport report;
    try
    {
        report.failure = CreateXmlDocument(report.document);
        if (FAILED(report.failure))
            return report;
        SetAsync(report.document.Get(), false);
        Witness witness(report);
        report.result = SearchDefinition(report.document.Get(), &witness).result;
        if (report.result == DefinitionSearchResult::Loaded)
            report.usedPath = report.tried.back().path;
    }
    catch (const ComError& error)
    {
        report.failure = error.Error();
        report.result = DefinitionSearchResult::NoneLoaded;
    }
    return report;
}

std::wstring FormatDefinitionReport(const DefinitionReport& report)
{
    std::wstring text = L"Definition file: ";
    if (report.result == DefinitionSearchResult::Loaded)
        text += report.usedPath + L"\n";
    else if (report.result == DefinitionSearchResult::NoneLoaded)
        text += L"none loaded; the popup holds only \"Menu Editor...\" and \"About...\"\n";
    else
        text += L"none; the handler gave up, so its popup stays empty\n";
    if (FAILED(report.failure))
        text += L"  a call on the XML document failed: " + ResultText(report.failure) + L"\n";

    text += L"  Places, in the order the handler tries them:\n";
    size_t number = 1;
    for (const TriedLocation& location : report.tried)
    {
        text += L"  " + std::to_wstring(number++) + L". " + PlaceName(location.place) + L"\n";
        if (!location.path.empty())
            text += L"     " + location.path + L"\n";
        text += L"     " + Outcome(location) + L"\n";
    }
    for (; number <= 3; ++number)
        text += L"  " + std::to_wstring(number) + L". " + PlaceName(static_cast<DefinitionPlace>(number - 1)) +
                L": not tried\n";
    return text;
}
