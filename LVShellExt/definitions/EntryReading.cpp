#include "definitions/EntryReading.h"

#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryFilters.h"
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

// What the entry's first element of the filter says: its text, then each of the
// filter's attributes in turn.
template <class Filter>
typename Filter::Written ReadWritten(IXMLDOMElement* entry)
{
    typename Filter::Written written;
    const ComPtr<IXMLDOMElement> element = FirstDescendant(entry, Filter::kElement);
    if (!element)
        return written;
    written.present = true;
    written.text = NodeText(element.Get());
    for (size_t i = 0; i < Filter::kAttributes.size(); ++i)
    {
        const ComPtr<IXMLDOMAttribute> attribute = AttributeNode(element.Get(), Filter::kAttributes[i]);
        if (attribute)
            written.attributes[i] = NodeValue(attribute.Get());
    }
    return written;
}

void ReadFilters(IXMLDOMElement* entry, MenuCommand& record)
{
    FiltersInReadingOrder::ForEach([&](auto filter) {
        using Filter = decltype(filter);
        Filter::Read(ReadWritten<Filter>(entry), record);
    });
}
}

SharedBstr ReadEntryText(IXMLDOMElement* entry, const wchar_t* tagName, const SharedBstr& fallback)
{
    const ComPtr<IXMLDOMElement> element = FirstDescendant(entry, tagName);
    return element ? NodeText(element.Get()) : fallback;
}

EntryKind KindOfEntry(IXMLDOMElement* child)
{
    const SharedBstr name = NodeName(child);
    if (name == kMenuItemElement)
        return EntryKind::MenuItem;
    if (name == kSeparatorElement)
        return EntryKind::Separator;
    return EntryKind::NotAnEntry;
}

MenuCommand ReadMenuItemEntry(IXMLDOMElement* entry)
{
    MenuCommand record;
    record.name = ReadEntryText(entry, kNameElement, SharedBstr());
    record.target = ReadEntryText(entry, kTargetElement, SharedBstr());
    record.arguments = ReadEntryText(entry, kArgumentsElement, SharedBstr());
    record.help = ReadEntryText(entry, kHelpElement, SharedBstr());
    ReadFilters(entry, record);
    return record;
}

MenuCommand ReadSeparatorEntry(IXMLDOMElement* entry)
{
    MenuCommand record;
    record.isSeparator = 1;
    ReadFilters(entry, record);
    return record;
}
