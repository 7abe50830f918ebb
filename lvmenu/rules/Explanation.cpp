#include "rules/Explanation.h"

#include "console/ResultText.h"
#include "check/DefinitionDocument.h"
#include "check/DefinitionRules.h"
#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryFilters.h"
#include "definitions/EntryReading.h"
#include "menu/PopupCounters.h"
#include "win/ComError.h"
#include "win/Text.h"
#include "xml/XmlDocument.h"

namespace
{
std::wstring EntryTitle(size_t number, EntryKind kind, const MenuCommand* record)
{
    std::wstring title = L"  entry " + std::to_wstring(number) + L", ";
    if (kind == EntryKind::Separator)
        return title + kSeparatorElement;
    title += kMenuItemElement;
    if (record)
        title += L" " + Quoted(record->name.c_str());
    return title;
}
}

std::wstring DescribeFailure(const EntryVerdict& verdict, const MenuCommand& record, const SelectionList& selection)
{
    std::wstring text;
    FiltersInJudgingOrder::All([&](auto filter) {
        text = decltype(filter)::Explain(verdict, record, selection);
        return text.empty();
    });
    return text.empty() ? L"applies" : text;
}

std::wstring ExplainEntries(IXMLDOMDocument2* document, const SelectionList& selection,
                            const SelectionCounts& counts, const MenuBuild& build)
{
    // The handler puts the separator, "Menu Editor..." and "About..." after the
    // definition entries; the separator only when there is an entry before it.
    const size_t rows = build.click.popupItems.size();
    const size_t shown = rows > 2 ? rows - kItemsAfterEntries : 0;
    const UINT capacity = PopupIdCapacity(build.firstId, build.lastId);
    const UINT room = EntryIdCapacity(capacity);

    std::wstring text = L"Explanation: every entry of the file, in order\n";
    size_t number = 0;
    size_t applicable = 0;
    try
    {
        ForEachEntry(document, [&](EntryKind kind, IXMLDOMElement* element) {
            ++number;
            MenuCommand record;
            try
            {
                record = kind == EntryKind::MenuItem ? ReadMenuItemEntry(element)
                                                     : ReadSeparatorEntry(element);
            }
            catch (const ComError& error)
            {
                text += EntryTitle(number, kind, nullptr) + L": left out: reading it failed with " +
                        ResultText(error.Error()) + L"; the handler reads no entry after it\n";
                return false;
            }

            text += EntryTitle(number, kind, &record) + L": ";
            // What the handler read otherwise than written explains many a verdict.
            std::wstring notes;
            for (const std::wstring& note : ValuesReadOtherwise(ReadEntryElements(element)))
                notes += L"    " + note + L"\n";
            const EntryVerdict verdict = FirstFailingTest(counts, selection, record);
            if (verdict.failedTest != EntryTest::None)
            {
                text += L"left out: " + DescribeFailure(verdict, record, selection) + L"\n" + notes;
                return true;
            }
            const size_t offset = applicable++;
            if (offset >= shown)
            {
                text += L"left out: it applies, but no command id was left (ids " + std::to_wstring(build.firstId) +
                        L" to " + std::to_wstring(build.lastId) + L" leave room for " +
                        Counted(room, L"definition entry", L"definition entries") + L")\n";
                return true;
            }
            const MenuEntry& item = build.click.popupItems[offset];
            text += L"shown at offset " + std::to_wstring(offset) + L"\n" + notes;
            const bool same = item.IsSeparator() == (kind == EntryKind::Separator) &&
                              (item.IsSeparator() || item.text == record.name.c_str());
            if (!same)
                text += L"    but the menu holds " + ItemText(item) +
                        L" there: the file changed since the handler read it, or the DLL is another build "
                        L"than this lvmenu\n";
            return true;
        });
    }
    catch (const ComError& error)
    {
        text += L"  reading the file failed with " + ResultText(error.Error()) + L"\n";
    }
    if (number == 0)
        text += L"  the file has no entries\n";
    return text;
}
