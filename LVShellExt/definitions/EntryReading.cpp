#include "definitions/EntryReading.h"

#include <utility>

#include "definitions/CountValue.h"
#include "definitions/DefinitionVocabulary.h"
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
    record.mask = ReadEntryText(entry, kMaskElement, SharedBstr(kAnyFileMask));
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
    const ComPtr<IXMLDOMElement> element = FirstDescendant(entry, kScopeElement);
    if (!element)
    {
        result.scope = SharedBstr(kAllScope);
        return result;
    }

    // Only the two words themselves narrow the scope; any other text means all items.
    SharedBstr text = NodeText(element.Get());
    result.scope = text == kFilesScope || text == kDirectoriesScope ? std::move(text) : SharedBstr(kAllScope);

    result.minCount = ReadCountAttribute(element.Get(), kMinAttribute);
    result.maxCount = ReadCountAttribute(element.Get(), kMaxAttribute);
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
