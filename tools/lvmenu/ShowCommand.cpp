/*
 * Shows the menu the handler builds for the given paths: options are parsed, a session is opened,
 * and then the definition search, the menu and, if asked for, the explanation are printed in turn.
 */
#include "ShowCommand.h"

#include "Console.h"
#include "DefinitionReport.h"
#include "Explanation.h"
#include "MenuSession.h"

namespace
{
constexpr wchar_t kShowUsage[] = L"usage: lvmenu show [--dll FILE] [--first-id N] [--explain] PATH...\n";
}

int RunShowCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    if (!ParseMenuOptions(arguments, true, options, error) || options.positional.empty())
    {
        WriteError((error.empty() ? std::wstring() : L"lvmenu show: " + error + L"\n") + kShowUsage);
        return 2;
    }

    MenuSession session;
    if (!OpenMenu(options, options.positional, session))
        return 1;

    // The handler's own search, run again to see what it passed over and why.
    const DefinitionReport report = SearchLikeTheHandler();
    WriteOut(FormatDefinitionReport(report));
    WriteOut(FormatMenu(session.build));
    // Tested only after printing, so the search report and the menu are still seen when the click
    // result is a failure.
    if (FAILED(session.build.click.result))
        return 1;

    if (options.explain)
    {
        // Explaining needs the loaded document; without one the command still counts as done and
        // returns 0.
        if (report.result != DefinitionSearchResult::Loaded)
        {
            WriteOut(L"Explanation: no definition file was loaded, so there are no entries to explain\n");
            return 0;
        }
        WriteOut(ExplainEntries(report.document.Get(), session.captured, session.counts, session.build));
    }
    return 0;
}
