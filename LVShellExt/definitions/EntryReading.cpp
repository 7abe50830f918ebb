#include "definitions/EntryReading.h"

#include <utility>

#include "definitions/CountValue.h"
#include "win/ComError.h"
#include "xml/XmlDocument.h"

namespace
{
// The first descendant element of that name, or null when there is none. A first
// item that is no element is a missing object.
ComPtr<IXMLDOMElement> FirstDescendant(IXMLDOMElement* entry, const wchar_t* tagName)
{
    const ComPtr<IXMLDOMNodeList> list = ElementsByTagName(entry, tagName);
    if (ListLength(list.Get()) <= 0)
        return nullptr;
    ComPtr<IXMLDOMElement> element = AsElement(ListItem(list.Get(), 0).Get());
    if (!element)
        throw ComError(E_POINTER);
    return element;
}

// The values both kinds of entry have: the mask, then the scope with its bounds.
void ReadSelectionRules(IXMLDOMElement* entry, MenuCommand& record)
{
    record.mask = ReadEntryText(entry, L"mask", SharedBstr(L"*.*"));
    EntryScope scope = ReadEntryScope(entry);
    record.scope = std::move(scope.scope);
    record.minCount = scope.minCount;
    record.maxCount = scope.maxCount;
}
}

SharedBstr ReadEntryText(IXMLDOMElement* entry, const wchar_t* tagName, const SharedBstr& fallback)
{
    const ComPtr<IXMLDOMElement> element = FirstDescendant(entry, tagName);
    return element ? NodeText(element.Get()) : fallback;
}

EntryScope ReadEntryScope(IXMLDOMElement* entry)
{
    EntryScope result;
    const ComPtr<IXMLDOMElement> element = FirstDescendant(entry, L"scope");
    if (!element)
    {
        result.scope = SharedBstr(L"All");
        return result;
    }

    // Only the two words themselves narrow the scope; any other text means all items.
    SharedBstr text = NodeText(element.Get());
    result.scope = text == L"Files" || text == L"Directories" ? std::move(text) : SharedBstr(L"All");

    result.minCount = ReadCountAttribute(element.Get(), L"min");
    result.maxCount = ReadCountAttribute(element.Get(), L"max");
    return result;
}

int ReadCountAttribute(IXMLDOMElement* element, const wchar_t* name)
{
    const ComPtr<IXMLDOMAttribute> attribute = AttributeNode(element, name);
    if (!attribute)
        return -1;
    return ScanCountValue(NodeValue(attribute.Get()).c_str());
}

EntryKind KindOfEntry(IXMLDOMElement* child)
{
    const SharedBstr name = NodeName(child);
    if (name == L"menuItem")
        return EntryKind::MenuItem;
    if (name == L"separator")
        return EntryKind::Separator;
    return EntryKind::NotAnEntry;
}

MenuCommand ReadMenuItemEntry(IXMLDOMElement* entry)
{
    MenuCommand record;
    record.name = ReadEntryText(entry, L"name", SharedBstr());
    record.target = ReadEntryText(entry, L"target", SharedBstr());
    record.arguments = ReadEntryText(entry, L"arguments", SharedBstr());
    record.help = ReadEntryText(entry, L"help", SharedBstr());
    ReadSelectionRules(entry, record);
    return record;
}

MenuCommand ReadSeparatorEntry(IXMLDOMElement* entry)
{
    MenuCommand record;
    record.isSeparator = 1;
    ReadSelectionRules(entry, record);
    return record;
}
