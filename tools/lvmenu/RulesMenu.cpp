#include "RulesMenu.h"

#include <utility>

#include "DefinitionReport.h"
#include "ResultText.h"
#include "commands/UserTexts.h"
#include "definitions/EntryApplies.h"
#include "definitions/EntryReading.h"
#include "handler/PopupCounters.h"
#include "win/ComError.h"
#include "xml/XmlDocument.h"

namespace
{
MenuEntry TextEntry(UINT position, UINT id, const wchar_t* text)
{
    MenuEntry entry;
    entry.position = position;
    entry.type = MFT_STRING;
    entry.id = id;
    entry.text = text;
    return entry;
}

HelpLine HelpOf(const wchar_t* text)
{
    HelpLine help;
    help.written = text != nullptr;
    if (text)
        help.text = text;
    return help;
}
}

RulesMenu BuildRulesMenu(IXMLDOMDocument2* document, const SelectionCounts& counts, const SelectionList& selection,
                         UINT firstId, UINT lastId)
{
    RulesMenu menu;
    menu.firstId = firstId;
    menu.lastId = lastId;
    const UINT capacity = PopupIdCapacity(firstId, lastId);
    if (capacity < kFixedEntries)
        return menu;

    const size_t entryIds = capacity > kItemsAfterEntries ? capacity - kItemsAfterEntries : 0;
    try
    {
        if (document)
            ForEachEntry(document, [&](EntryKind kind, IXMLDOMElement* element) {
                MenuCommand record =
                    kind == EntryKind::MenuItem ? ReadMenuItemEntry(element) : ReadSeparatorEntry(element);
                if (menu.items.size() < entryIds && EntryApplies(counts, selection, record))
                    menu.items.push_back({RulesItemKind::Entry, std::move(record)});
                return true;
            });
    }
    catch (const ComError&)
    {
        // What was added before the failure stays; the fixed entries follow.
    }

    if (SeparatorBeforeFixedEntries(menu.items.size()))
        menu.items.push_back({RulesItemKind::Separator, {}});
    menu.items.push_back({RulesItemKind::MenuEditor, {}});
    menu.items.push_back({RulesItemKind::About, {}});
    return menu;
}

MenuBuild AsMenuBuild(const RulesMenu& menu)
{
    MenuBuild build;
    build.firstId = menu.firstId;
    build.lastId = menu.lastId;
    build.click.result = S_OK;
    for (const RulesItem& item : menu.items)
    {
        const UINT offset = static_cast<UINT>(build.click.popupItems.size());
        const UINT id = menu.firstId + offset;
        const bool separator = item.kind == RulesItemKind::Separator ||
                               (item.kind == RulesItemKind::Entry && item.record.isSeparator);
        if (separator)
        {
            MenuEntry entry;
            entry.position = offset;
            entry.type = MFT_SEPARATOR;
            build.click.popupItems.push_back(entry);
            build.help.push_back({});
            continue;
        }
        const bool editor = item.kind == RulesItemKind::MenuEditor;
        const bool about = item.kind == RulesItemKind::About;
        build.click.popupItems.push_back(
            TextEntry(offset, id, editor ? kMenuEditorText : about ? kAboutText : item.record.name.c_str()));
        build.help.push_back(HelpOf(editor ? kMenuEditorHelp : about ? kAboutHelp : HelpLineOf(item.record)));
    }
    return build;
}

bool LoadDraft(const std::wstring& path, ComPtr<IXMLDOMDocument2>& document, std::wstring& reason)
{
    try
    {
        const HRESULT created = CreateXmlDocument(document);
        if (FAILED(created))
        {
            reason = L"no XML document could be made: " + ResultText(created);
            return false;
        }
        SetAsync(document.Get(), false);
        if (LoadXmlFile(document.Get(), path.c_str()))
            return true;
        TriedLocation location;
        location.path = path;
        location.fileExists = true;
        location.parseError = ParseError(document.Get());
        location.parseErrorRead = true;
        reason = NotLoadedReason(location);
    }
    catch (const ComError& error)
    {
        reason = L"a call on the XML document failed: " + ResultText(error.Error());
    }
    return false;
}

std::wstring DraftHeading(const std::wstring& path)
{
    return L"Draft: " + path + L"\n" + kDraftJudgedText;
}
