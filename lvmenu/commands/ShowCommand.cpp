#include "commands/ShowCommand.h"

#include "commands/UserTexts.h"
#include "rules/DefinitionReport.h"
#include "rules/Explanation.h"
#include "rules/RulesMenu.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "session/MenuSession.h"
#include "win/Text.h"

namespace
{
// A draft is shown without the DLL: the handler finds its file only through the
// user's shell folders, and pointing one of them at the draft would move it for
// every program of the user, and for good if lvmenu were ended half-way.
int ShowDraft(const MenuOptions& options)
{
    std::wstring draftPath;
    ComPtr<IXMLDOMDocument2> document;
    if (!OpenDraft(L"show", options.draftFile, draftPath, document))
        return 1;
    MenuSession session;
    if (!OpenSelection(options.positional, session))
        return 1;
    const MenuBuild build =
        AsMenuBuild(BuildRulesMenu(document.Get(), session.counts, session.captured, options.firstId, kLastCommandId));
    WriteOut(L"Menu:\n" + FormatPopup(build, L"draft's " + Quoted(kPopupEntryText)));
    if (options.explain)
        WriteOut(ExplainEntries(document.Get(), session.captured, session.counts, build));
    return 0;
}
}

int RunShowCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    if (!ParseMenuOptions(arguments, true, options, error))
        return UsageError(L"show", error);
    if (options.positional.empty())
        return UsageError(L"show", L"name at least one PATH");

    if (!options.draftFile.empty())
        return ShowDraft(options);

    MenuSession session;
    if (!OpenMenu(options, options.positional, session))
        return 1;

    // The handler's own search, run again to see what it passed over and why.
    const DefinitionReport report = SearchLikeTheHandler();
    WriteOut(FormatDefinitionReport(report));
    WriteOut(FormatMenu(session.build));
    if (FAILED(session.build.click.result))
        return PopupNotBuilt(L"show", session);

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
