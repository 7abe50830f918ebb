/*
 * Reads an XML document, or a single element of one, into the flat list that the definition rules
 * work on. ReadDefinitionDocument loads the file and hands its root to ReadElements, which walks
 * the tree and has ReadElement copy out what the rules need from each element. The list holds
 * plain copies, so it can be used without the document.
 */
#include "check/DefinitionDocument.h"

#include <optional>
#include <utility>

#include "check/DefinitionRules.h"
#include "definitions/EntryFilters.h"
#include "win/ComError.h"
#include "xml/XmlDocument.h"

namespace
{
// Nothing for a missing attribute, an empty string for one written without a value.
std::optional<std::wstring> AttributeText(IXMLDOMElement* element, const wchar_t* name)
{
    const ComPtr<IXMLDOMAttribute> attribute = AttributeNode(element, name);
    if (!attribute)
        return std::nullopt;
    return std::wstring(NodeValue(attribute.Get()).c_str());
}

std::vector<std::wstring> AttributeNames(IXMLDOMElement* element)
{
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    ThrowIfFailed(element->get_attributes(attributes.Put()), element, IID_IXMLDOMElement);
    std::vector<std::wstring> names;
    if (!attributes)
        return names;
    long count = 0;
    ThrowIfFailed(attributes->get_length(&count), attributes.Get(), IID_IXMLDOMNamedNodeMap);
    for (long i = 0; i < count; ++i)
    {
        ComPtr<IXMLDOMNode> attribute;
        ThrowIfFailed(attributes->get_item(i, attribute.Put()), attributes.Get(), IID_IXMLDOMNamedNodeMap);
        if (attribute)
            names.emplace_back(NodeName(attribute.Get()).c_str());
    }
    return names;
}

// Leaves `end` at 0; ReadElements sets it once the element's children are done.
DefinitionElement ReadElement(IXMLDOMElement* element, size_t parent)
{
    DefinitionElement result;
    result.name = NodeName(element).c_str();
    if (IsEntryValueName(result.name))
        result.text = NodeText(element).c_str();
    for (const wchar_t* name : kFilterAttributes)
    {
        if (std::optional<std::wstring> value = AttributeText(element, name))
            result.filterAttributes.push_back({name, std::move(*value)});
    }
    result.attributeNames = AttributeNames(element);
    result.parent = parent;
    return result;
}

// Document order without recursion: each open element keeps the next child to visit.
void ReadElements(IXMLDOMElement* root, DefinitionElements& elements)
{
    // Refers to the element by index, since a pointer into `elements` would not survive its
    // growth.
    struct OpenElement
    {
        size_t index;
        ComPtr<IXMLDOMNode> next;
    };
    std::vector<OpenElement> open;
    // The root is taken to be at index 0, so `elements` must be empty on entry.
    elements.push_back(ReadElement(root, DefinitionElement::kNoParent));
    open.push_back({0, FirstChild(root)});
    while (!open.empty())
    {
        if (!open.back().next)
        {
            // No children remain, so the list's size is one past the last element inside. A root
            // holding an item with one name in it, then a separator, gets indexes 0 to 3 and ends
            // 4, 3, 3 and 4.
            elements[open.back().index].end = elements.size();
            open.pop_back();
            continue;
        }
        const ComPtr<IXMLDOMNode> node = std::move(open.back().next);
        // Moves the parent on before the child is pushed: afterwards open.back() is the child, and
        // the parent would never get past this node.
        open.back().next = NextSibling(node.Get());
        // Text, comments and other nodes take no index.
        if (NodeType(node.Get()) != NODE_ELEMENT)
            continue;
        const ComPtr<IXMLDOMElement> element = AsElement(node.Get());
        const size_t index = elements.size();
        elements.push_back(ReadElement(element.Get(), open.back().index));
        open.push_back({index, FirstChild(element.Get())});
    }
}
}

DefinitionElements ReadEntryElements(IXMLDOMElement* entry)
{
    DefinitionElements elements;
    ReadElements(entry, elements);
    return elements;
}

bool ReadDefinitionDocument(const std::wstring& path, DefinitionElements& elements, XmlParseError& error)
{
    ComPtr<IXMLDOMDocument2> document;
    ThrowIfFailed(CreateXmlDocument(document));
    // Loading must be finished when LoadXmlFile returns, as its result is used at once.
    SetAsync(document.Get(), false);
    if (!LoadXmlFile(document.Get(), path.c_str()))
    {
        error = ParseError(document.Get());
        return false;
    }
    const ComPtr<IXMLDOMElement> root = DocumentElement(document.Get());
    // A loaded document without a root is raised as a failure, not reported as a parse error.
    if (!root)
        throw ComError(E_POINTER);
    ReadElements(root.Get(), elements);
    return true;
}
