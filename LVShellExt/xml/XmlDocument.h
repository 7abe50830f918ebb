#pragma once

#include <windows.h>
#include <ole2.h>
#include <msxml2.h>

#include "win/ComPtr.h"
#include "win/SharedBstr.h"

// The MSXML 3.0 DOM, seen through the few operations the definition loading and
// lvmenu's reading of the package manifest use.
// Every operation but creation raises ComError for a failing HRESULT, carrying the
// thread's error object when the DOM offers one; a call through a null pointer
// raises ComError(E_POINTER). Strings come back as SharedBstr.

// {F5078F32-C551-11D3-89B9-0000F81FE221} and {2933BF95-7B36-11D2-B20E-00C04F983E60}:
// <msxml2.h> declares both, but no import library defines them.
extern "C" const CLSID CLSID_DOMDocument30;
extern "C" const IID IID_IXMLDOMDocument2;

// A new DOMDocument30. Failure is returned, not raised: without a document there is
// nothing to load.
HRESULT CreateXmlDocument(ComPtr<IXMLDOMDocument2>& document) noexcept;

void SetAsync(IXMLDOMDocument2* document, bool async);

// XPath for selectSingleNode, with the prefixes that NAMESPACES declares as xmlns
// attributes ("xmlns:m='...' xmlns:com='...'").
void SetSelectionNamespaces(IXMLDOMDocument2* document, const wchar_t* namespaces);

// The first node that the XPath query selects; null, without error, when none does.
ComPtr<IXMLDOMNode> SelectSingleNode(IXMLDOMNode* node, const wchar_t* query);
// Every node that it selects, in document order.
ComPtr<IXMLDOMNodeList> SelectNodes(IXMLDOMNode* node, const wchar_t* query);

// The file's bytes in a stream, read as LoadXmlFile reads them, so that a reader can
// tell a file that cannot be opened or read from one that does not parse.
HRESULT OpenXmlFile(const wchar_t* path, ComPtr<IStream>& stream) noexcept;

// True only when the DOM reports the file as loaded; a file that is missing, cannot
// be opened or is ill-formed gives false, a failing call raises. The bytes are the
// file's whatever its path spells, and no DTD or entity outside it is read. A file
// that cannot be opened leaves the document's parse error as it was.
bool LoadXmlFile(IXMLDOMDocument2* document, const wchar_t* path);

// The same for a document's bytes in a stream, such as one inflated from an archive.
bool LoadXmlStream(IXMLDOMDocument2* document, IStream* stream);

// What the parser said about the last file that did not load. Line and column are
// 0 where the parser gives none.
struct XmlParseError
{
    long code = 0;
    SharedBstr reason;
    long line = 0;
    long column = 0;
};

XmlParseError ParseError(IXMLDOMDocument2* document);

// Null when the document has no root.
ComPtr<IXMLDOMElement> DocumentElement(IXMLDOMDocument2* document);

// Null past the last child.
ComPtr<IXMLDOMNode> FirstChild(IXMLDOMNode* node);
ComPtr<IXMLDOMNode> NextSibling(IXMLDOMNode* node);

DOMNodeType NodeType(IXMLDOMNode* node);

// The node seen as an element; null for a node that is none.
ComPtr<IXMLDOMElement> AsElement(IXMLDOMNode* node);

SharedBstr NodeName(IXMLDOMNode* node);

// Every descendant element of that name, in document order.
ComPtr<IXMLDOMNodeList> ElementsByTagName(IXMLDOMElement* element, const wchar_t* tagName);
long ListLength(IXMLDOMNodeList* list);
// Null past the end of the list.
ComPtr<IXMLDOMNode> ListItem(IXMLDOMNodeList* list, long index);

// The text content of the node and everything inside it.
SharedBstr NodeText(IXMLDOMNode* node);

// Null, without error, when the element has no such attribute.
ComPtr<IXMLDOMAttribute> AttributeNode(IXMLDOMElement* element, const wchar_t* name);

// The node's value as text, converted when the DOM hands out another type.
SharedBstr NodeValue(IXMLDOMNode* node);
