#include "rules/RulesMenu.h"

#include "menu/PopupCounters.h"
#include "rules/DefinitionReport.h"
#include "console/Console.h"
#include "console/ExistingFile.h"
#include "console/ResultText.h"
#include "win/ComError.h"
#include "win/FullPath.h"
#include "xml/XmlDocument.h"

namespace
{
// How a draft was judged, said once wherever one is shown or picked.
constexpr wchar_t kDraftJudgedText[] =
    L"  judged by lvmenu's copy of the definition rules, not by the registered DLL;\n"
    L"  nothing is written for it, and the installed copies are left alone\n";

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

// A draft in a document of its own; false, with the parser's reason, when it does
// not load.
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
        ReadWhyNotLoaded(document.Get(), location);
        reason = NotLoadedReason(location);
    }
    catch (const ComError& error)
    {
        reason = L"a call on the XML document failed: " + ResultText(error.Error());
    }
    return false;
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
    menu.items = MenuItemsOf(document, counts, selection, EntryIdCapacity(capacity));
    return menu;
}

MenuBuild AsMenuBuild(const RulesMenu& menu)
{
    MenuBuild build;
    build.firstId = menu.firstId;
    build.lastId = menu.lastId;
    build.click.result = S_OK;
    for (size_t index = 0; index < menu.items.Count(); ++index)
    {
        const MenuListItem item = menu.items.At(index);
        const UINT offset = static_cast<UINT>(index);
        if (IsSeparator(item))
        {
            MenuEntry entry;
            entry.position = offset;
            entry.type = MFT_SEPARATOR;
            build.click.popupItems.push_back(entry);
            build.help.push_back({});
            continue;
        }
        const MenuItemTexts texts = TextsOf(item);
        build.click.popupItems.push_back(TextEntry(offset, menu.firstId + offset, texts.title));
        build.help.push_back(HelpOf(texts.help));
    }
    return build;
}

bool OpenDraft(const wchar_t* command, const std::wstring& given, std::wstring& path,
               ComPtr<IXMLDOMDocument2>& document)
{
    path = FullPath(given);
    if (!IsExistingFile(path))
    {
        WriteError(L"lvmenu " + std::wstring(command) + L": no such draft file: " + path + L"\n");
        return false;
    }
    std::wstring reason;
    if (!LoadDraft(path, document, reason))
    {
        WriteError(L"lvmenu " + std::wstring(command) + L": the draft " + path + L" does not load: " + reason + L"\n");
        return false;
    }
    WriteOut(L"Draft: " + path + L"\n" + kDraftJudgedText);
    return true;
}
