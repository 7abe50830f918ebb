#include "ShowCommand.h"

#include "CommandLine.h"
#include "Console.h"
#include "DefinitionReport.h"
#include "Explanation.h"
#include "MenuSession.h"

int RunShowCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    if (!ParseMenuOptions(arguments, true, options, error))
        return UsageError(L"show", error);
    if (options.positional.empty())
        return UsageError(L"show", L"name at least one PATH");

    MenuSession session;
    if (!OpenMenu(options, options.positional, session))
        return 1;

    // The handler's own search, run again to see what it passed over and why.
    const DefinitionReport report = SearchLikeTheHandler();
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
