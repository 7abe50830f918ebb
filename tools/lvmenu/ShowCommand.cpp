#include "ShowCommand.h"

#include <memory>

#include "CommandLine.h"
#include "Console.h"
#include "DefinitionReport.h"
#include "Explanation.h"
#include "MenuSession.h"
#include "shellhost/DefinitionText.h"
#include "shellhost/ShellFolders.h"
#include "shellhost/TempFolder.h"
#include "win/FullPath.h"

namespace
{
// Copies the draft to where the handler looks below an application-data folder.
std::wstring CopyBelow(const TempFolder& folder, const std::wstring& draft)
{
    const std::wstring copy = DefinitionBelow(folder.Path());
    WriteFileBytes(copy, ReadFileBytes(draft));
    return copy;
}

// A draft definition file put where the handler looks first: the user's roaming
// application-data folder points, while lvmenu runs, at a temporary folder that holds
// a copy of the draft. The installed copies are not touched, and the folder's own
// value comes back when the placement goes.
class DraftPlacement
{
public:
    explicit DraftPlacement(const std::wstring& draft)
        : copy_(CopyBelow(folder_, draft)), redirect_(L"AppData", folder_.Path())
    {
    }

    bool Placed() const { return redirect_.Status() == ERROR_SUCCESS; }
    const std::wstring& Copy() const { return copy_; }

private:
    TempFolder folder_;
    std::wstring copy_;
    ShellFolderRedirect redirect_;
};
}

int RunShowCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    if (!ParseMenuOptions(arguments, true, options, error))
        return UsageError(L"show", error);
    if (options.positional.empty())
        return UsageError(L"show", L"name at least one PATH");

    std::unique_ptr<DraftPlacement> draft;
    const std::wstring draftPath = options.draftFile.empty() ? std::wstring() : FullPath(options.draftFile);
    if (!draftPath.empty())
    {
        if (::GetFileAttributesW(draftPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        {
            WriteError(L"lvmenu show: no such draft file: " + draftPath + L"\n");
            return 1;
        }
        draft = std::make_unique<DraftPlacement>(draftPath);
        if (!draft->Placed())
        {
            WriteError(L"lvmenu show: the draft cannot be put where the handler looks first: the user's shell "
                       L"folder AppData cannot be set\n");
            return 1;
        }
    }

    // Declared after the draft, so that the handler goes before the draft's folder.
    MenuSession session;
    if (!OpenMenu(options, options.positional, session))
        return 1;

    // The handler's own search, run again to see what it passed over and why.
    const DefinitionReport report = SearchLikeTheHandler();
    if (draft)
        WriteOut(L"Draft: " + draftPath + L", searched first as its copy " + draft->Copy() +
                 (report.usedPath == draft->Copy() ? std::wstring(L"; the menu below is the draft's")
                                                   : std::wstring(L"; it was not used, see place 1")) +
                 L"\n  the installed copies are left alone\n");
    WriteOut(FormatDefinitionReport(report));
    WriteOut(FormatMenu(session.build));
    if (FAILED(session.build.click.result))
        return 1;

    if (options.explain)
    {
        if (report.result != DefinitionSearchResult::Loaded)
        {
            WriteOut(L"Explanation: no definition file was loaded, so there are no entries to explain\n");
            return 0;
        }
        WriteOut(ExplainEntries(report.document.Get(), session.captured, session.counts, session.build));
    }
    return 0;
}
