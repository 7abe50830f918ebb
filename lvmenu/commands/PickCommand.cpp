#include "commands/PickCommand.h"

#include "commands/MainApplication.h"
#include "commands/UserTexts.h"
#include "menu/MenuPick.h"
#include "rules/DefinitionReport.h"
#include "rules/RulesMenu.h"
#include "console/CommandLine.h"
#include "console/Console.h"
#include "session/MenuSession.h"
#include "win/Text.h"

namespace
{
// A text the handler would show in a box, as lines of the console: its empty line
// goes, and what follows is indented.
std::wstring BoxTextLines(const std::wstring& text)
{
    std::wstring lines;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            lines += (lines.empty() ? L"" : L"\n  ") + text.substr(start, end - start);
        start = end + 2;
    }
    return lines + L"\n";
}

int NotStarted(const std::wstring& boxText)
{
    WriteOut(L"Not started: " + BoxTextLines(boxText));
    return 1;
}

int Started(const wchar_t* applicationPath, const std::wstring& parameters)
{
    WriteOut(L"Started: " + ApplicationCommandLine(applicationPath, parameters.c_str()) + L"\n");
    return 0;
}

// Why the handler runs nothing for the item: which of the three it is.
std::wstring NothingToRun(const MenuListItem* item)
{
    if (!item)
        return L"the popup has no item at that offset";
    if (IsSeparator(*item))
        return L"it is a separator, which runs nothing";
    return L"the entry " + Quoted(item->record ? item->record->name.c_str() : L"") +
           L" has no target, so there is no script to run";
}

// What the handler does for the item, done by its own pick linked into lvmenu and
// told instead of shown: the handler, asked for no interface, would say nothing at all.
int RunItem(const MenuListItem* item, const SelectionList& selection)
{
    std::wstring parameters;
    const PickResult picked = PickMenuItem(item, selection, {nullptr, false, &parameters});
    if (picked.outcome == PickOutcome::NoInstallation)
        return NotStarted(kNoInstallationText);
    const wchar_t* applicationPath = picked.applicationPath.c_str();
    WriteOut(L"  InstallLocation names the application " + picked.applicationPath + L"\n");

    switch (picked.outcome)
    {
    case PickOutcome::EditorStarted:
        return Started(applicationPath, kMenuEditorParameters);
    case PickOutcome::AboutShown:
        WriteOut(L"About: the handler shows its About box; nothing is started\n");
        return 0;
    case PickOutcome::Refused:
        return NotStarted(picked.refusal);
    case PickOutcome::ScriptHandedOver:
        break;
    case PickOutcome::NoInstallation:
    case PickOutcome::NothingToRun:
        WriteOut(L"Nothing to run: " + NothingToRun(item) + L"; the handler refuses the pick\n");
        return 1;
    }

    Started(applicationPath, parameters);
    // The list's lines are the selection's paths; the application may already have
    // taken the file itself and deleted it.
    std::wstring text = L"  File list " + picked.fileListPath + L", one line per item:\n";
    for (const SelectedItem& selected : selection)
        text += L"    " + selected.path + L"\n";
    WriteOut(text);
    return 0;
}

// The menu's item at the command offset; false where it has none.
bool ItemAt(const RulesMenu& menu, unsigned long offset, MenuListItem& item)
{
    if (offset >= menu.items.Count())
        return false;
    item = menu.items.At(offset);
    return true;
}

std::wstring PickLine(unsigned long offset, const MenuEntry* item)
{
    return L"Pick: offset " + std::to_wstring(offset) + L" is " +
           (item ? ItemText(*item) + L" at popup position " + std::to_wstring(item->position)
                 : std::wstring(L"no item of the popup")) +
           L"\n";
}

int PickFromDraft(const MenuOptions& options, unsigned long offset, const std::vector<std::wstring>& paths)
{
    std::wstring draftPath;
    ComPtr<IXMLDOMDocument2> document;
    if (!OpenDraft(L"pick", options.draftFile, draftPath, document))
        return 1;
    MenuSession session;
    if (!OpenSelection(paths, session))
        return 1;
    const RulesMenu menu =
        BuildRulesMenu(document.Get(), session.counts, session.captured, options.firstId, kLastCommandId);
    const MenuBuild build = AsMenuBuild(menu);
    WriteOut(PickLine(offset, ItemAtOffset(build, static_cast<UINT>(offset))));
    MenuListItem item{};
    return RunItem(ItemAt(menu, offset, item) ? &item : nullptr, session.captured);
}

int PickFromHandler(const MenuOptions& options, unsigned long offset, const std::vector<std::wstring>& paths)
{
    MenuSession session;
    if (!OpenMenu(options, paths, session))
        return 1;
    if (FAILED(session.build.click.result))
    {
        WriteOut(FormatMenu(session.build));
        return PopupNotBuilt(L"pick", session);
    }
    const MenuEntry* shown = ItemAtOffset(session.build, static_cast<UINT>(offset));
    WriteOut(PickLine(offset, shown));

    // The same file, read by the same rules, names what the handler would run there.
    const DefinitionReport report = SearchLikeTheHandler();
    RulesMenu menu;
    if (report.result != DefinitionSearchResult::GaveUp)
        menu = BuildRulesMenu(report.result == DefinitionSearchResult::Loaded ? report.document.Get() : nullptr,
                              session.counts, session.captured, options.firstId, kLastCommandId);
    MenuListItem item{};
    const bool found = ItemAt(menu, offset, item);
    const MenuBuild judgedBuild = AsMenuBuild(menu);
    const MenuEntry* judged = ItemAtOffset(judgedBuild, static_cast<UINT>(offset));
    if (static_cast<bool>(shown) != static_cast<bool>(judged) ||
        (shown && (shown->IsSeparator() != judged->IsSeparator() || shown->text != judged->text)))
    {
        WriteError(L"lvmenu pick: lvmenu's copy of the rules puts " +
                   (judged ? ItemText(*judged) : std::wstring(L"no item")) +
                   L" there: the file changed since the handler read it, or the DLL is another build than this "
                   L"lvmenu; nothing is run\n");
        return 1;
    }
    return RunItem(found ? &item : nullptr, session.captured);
}
}

int RunPickCommand(const std::vector<std::wstring>& arguments)
{
    MenuOptions options;
    std::wstring error;
    unsigned long offset = 0;
    const bool parsed = ParseMenuOptions(arguments, false, options, error);
    if (parsed && !options.positional.empty() && !ParseNumber(options.positional[0], 0, 0xFFFF, offset))
        error = L"OFFSET must be a number from 0 to 65535, not " + options.positional[0];
    if (!parsed || !error.empty())
        return UsageError(L"pick", error);
    if (options.positional.size() < 2)
        return UsageError(L"pick", L"name an OFFSET and at least one PATH");

    const std::vector<std::wstring> paths(options.positional.begin() + 1, options.positional.end());
    return options.draftFile.empty() ? PickFromHandler(options, offset, paths)
                                     : PickFromDraft(options, offset, paths);
}
