#include "xml/XmlDocument.h"

#include <shlwapi.h>

#include <memory>
#include <new>

#include "win/ComError.h"
#include "win/FileBytes.h"
#include "win/LastError.h"
#include "win/Win32Handles.h"

extern "C" const CLSID CLSID_DOMDocument30 = {
    0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
extern "C" const IID IID_IXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

namespace
{
// A variant that is cleared whatever way the scope is left.
class VariantValue
{
public:
    VariantValue() noexcept { ::VariantInit(&value_); }
    ~VariantValue() { ::VariantClear(&value_); }
    VariantValue(const VariantValue&) = delete;
    VariantValue& operator=(const VariantValue&) = delete;

    VARIANT* Get() noexcept { return &value_; }

    // Hands the string over to a SharedBstr; the variant is left empty.
    SharedBstr TakeString()
    {
        BSTR text = value_.bstrVal;
        value_.vt = VT_EMPTY;
        return SharedBstr::Attach(text);
    }

private:
    VARIANT value_;
};

void RequireObject(const IUnknown* object)
{
    if (!object)
        throw ComError(E_POINTER);
}

HRESULT SetTextProperty(IXMLDOMDocument2* document, const wchar_t* name, const wchar_t* text)
{
    VariantValue value;
    value.Get()->vt = VT_BSTR;
    value.Get()->bstrVal = ::SysAllocString(text);
    if (!value.Get()->bstrVal)
        return E_OUTOFMEMORY;
    const SharedBstr property(name);
    return document->setProperty(property.Get(), *value.Get());
}

// Nothing outside the file is read: a DTD or entity named by a share would make the
// shell's thread wait on the network, and the definition format needs neither.
void ResolveNothingOutside(IXMLDOMDocument2* document)
{
    ThrowIfFailed(document->put_resolveExternals(VARIANT_FALSE), document, IID_IXMLDOMDocument2);
    ThrowIfFailed(document->put_validateOnParse(VARIANT_FALSE), document, IID_IXMLDOMDocument2);

    // Also refuses a DTD inside the file. A DOM that does not know the property may
    // refuse it (Wine's takes and ignores it); with the two above it fetches nothing.
    VariantValue prohibit;
    prohibit.Get()->vt = VT_BOOL;
    prohibit.Get()->boolVal = VARIANT_TRUE;
    const SharedBstr name(L"ProhibitDTD");
    if (FAILED(document->setProperty(name.Get(), *prohibit.Get())))
        ::SetErrorInfo(0, nullptr);
}
}

HRESULT CreateXmlDocument(ComPtr<IXMLDOMDocument2>& document) noexcept
{
    // The class context names server kinds as well, so the object is started
    // explicitly before it is used.
    ComPtr<IUnknown> unknown;
    HRESULT result = ::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.PutVoid());
    if (FAILED(result))
        return result;
    result = ::OleRun(unknown.Get());
    if (FAILED(result))
        return result;
    return unknown->QueryInterface(IID_IXMLDOMDocument2, document.PutVoid());
}

void SetAsync(IXMLDOMDocument2* document, bool async)
{
    RequireObject(document);
    ThrowIfFailed(document->put_async(async ? VARIANT_TRUE : VARIANT_FALSE), document, IID_IXMLDOMDocument2);
}

void SetSelectionNamespaces(IXMLDOMDocument2* document, const wchar_t* namespaces)
{
    RequireObject(document);
    ThrowIfFailed(SetTextProperty(document, L"SelectionLanguage", L"XPath"), document, IID_IXMLDOMDocument2);
    ThrowIfFailed(SetTextProperty(document, L"SelectionNamespaces", namespaces), document, IID_IXMLDOMDocument2);
}

ComPtr<IXMLDOMNode> SelectSingleNode(IXMLDOMNode* node, const wchar_t* query)
{
    RequireObject(node);
    const SharedBstr expression(query);
    ComPtr<IXMLDOMNode> selected;
    // S_FALSE: no node matches.
    ThrowIfFailed(node->selectSingleNode(expression.Get(), selected.Put()), node, IID_IXMLDOMNode);
    return selected;
}

ComPtr<IXMLDOMNodeList> SelectNodes(IXMLDOMNode* node, const wchar_t* query)
{
    RequireObject(node);
    const SharedBstr expression(query);
    ComPtr<IXMLDOMNodeList> selected;
    ThrowIfFailed(node->selectNodes(expression.Get(), selected.Put()), node, IID_IXMLDOMNode);
    return selected;
}

HRESULT OpenXmlFile(const wchar_t* path, ComPtr<IStream>& stream) noexcept
{
    // Shared in every way, deletion too, and held only while the bytes are read, not
    // while they are parsed, as a rename over an open file is refused. The system's own
    // file streams share no deletion and stay open as long as the parse.
    const FileHandle file = OpenFileToRead(path);
    if (!file)
        return LastErrorResult();
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.Get(), &size))
        return LastErrorResult();
    // As much as one read and a memory stream take; no definition file comes near it.
    if (size.QuadPart > MAXDWORD)
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    const DWORD length = static_cast<DWORD>(size.QuadPart);
    const std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[length ? length : 1]);
    if (!bytes)
        return E_OUTOFMEMORY;
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.get(), length, &read, nullptr))
        return LastErrorResult();
    *stream.Put() = ::SHCreateMemStream(bytes.get(), read);
    return stream ? S_OK : E_OUTOFMEMORY;
}

bool LoadXmlFile(IXMLDOMDocument2* document, const wchar_t* path)
{
    RequireObject(document);
    // The file is opened here and handed over as a stream: given a path, load()
    // reads it as a URL and decodes a folder named "p%41ul" to "pAul". The parser
    // still tells the encoding from the bytes.
    ComPtr<IStream> file;
    if (FAILED(OpenXmlFile(path, file)))
        return false;
    return LoadXmlStream(document, file.Get());
}

bool LoadXmlStream(IXMLDOMDocument2* document, IStream* stream)
{
    RequireObject(document);
    RequireObject(stream);
    ResolveNothingOutside(document);

    // Lends the stream: load() takes a reference of its own if it keeps one.
    VARIANT source;
    ::VariantInit(&source);
    source.vt = VT_UNKNOWN;
    source.punkVal = stream;

    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT result = document->load(source, &loaded);
    // Wine's DOM answers a stream it cannot parse with E_FAIL, where MSXML answers
    // S_FALSE: either way the document did not load.
    if (result == E_FAIL)
    {
        ::SetErrorInfo(0, nullptr);
        return false;
    }
    ThrowIfFailed(result, document, IID_IXMLDOMDocument2);
    return loaded == VARIANT_TRUE;
}

XmlParseError ParseError(IXMLDOMDocument2* document)
{
    RequireObject(document);
    ComPtr<IXMLDOMParseError> error;
    ThrowIfFailed(document->get_parseError(error.Put()), document, IID_IXMLDOMDocument2);
    RequireObject(error.Get());

    XmlParseError result;
    BSTR reason = nullptr;
    ThrowIfFailed(error->get_errorCode(&result.code), error.Get(), IID_IXMLDOMParseError);
    ThrowIfFailed(error->get_reason(&reason), error.Get(), IID_IXMLDOMParseError);
    result.reason = SharedBstr::Attach(reason);
    ThrowIfFailed(error->get_line(&result.line), error.Get(), IID_IXMLDOMParseError);
    ThrowIfFailed(error->get_linepos(&result.column), error.Get(), IID_IXMLDOMParseError);
    return result;
}

ComPtr<IXMLDOMElement> DocumentElement(IXMLDOMDocument2* document)
{
    RequireObject(document);
    ComPtr<IXMLDOMElement> root;
    ThrowIfFailed(document->get_documentElement(root.Put()), document, IID_IXMLDOMDocument2);
    return root;
}

ComPtr<IXMLDOMNode> FirstChild(IXMLDOMNode* node)
{
    RequireObject(node);
    ComPtr<IXMLDOMNode> child;
    ThrowIfFailed(node->get_firstChild(child.Put()), node, IID_IXMLDOMNode);
    return child;
}

ComPtr<IXMLDOMNode> NextSibling(IXMLDOMNode* node)
{
    RequireObject(node);
    ComPtr<IXMLDOMNode> sibling;
    ThrowIfFailed(node->get_nextSibling(sibling.Put()), node, IID_IXMLDOMNode);
    return sibling;
}

DOMNodeType NodeType(IXMLDOMNode* node)
{
    RequireObject(node);
    DOMNodeType type = NODE_INVALID;
    ThrowIfFailed(node->get_nodeType(&type), node, IID_IXMLDOMNode);
    return type;
}

ComPtr<IXMLDOMElement> AsElement(IXMLDOMNode* node)
{
    RequireObject(node);
    ComPtr<IXMLDOMElement> element;
    const HRESULT result = node->QueryInterface(IID_IXMLDOMElement, element.PutVoid());
    if (result == E_NOINTERFACE)
        return nullptr;
    ThrowIfFailed(result, node, IID_IXMLDOMNode);
    return element;
}

SharedBstr NodeName(IXMLDOMNode* node)
{
    RequireObject(node);
    BSTR name = nullptr;
    ThrowIfFailed(node->get_nodeName(&name), node, IID_IXMLDOMNode);
    return SharedBstr::Attach(name);
}

ComPtr<IXMLDOMNodeList> ElementsByTagName(IXMLDOMElement* element, const wchar_t* tagName)
{
    RequireObject(element);
    const SharedBstr name(tagName);
    ComPtr<IXMLDOMNodeList> list;
    ThrowIfFailed(element->getElementsByTagName(name.Get(), list.Put()), element, IID_IXMLDOMElement);
    return list;
}

long ListLength(IXMLDOMNodeList* list)
{
    RequireObject(list);
    long length = 0;
    ThrowIfFailed(list->get_length(&length), list, IID_IXMLDOMNodeList);
    return length;
}

ComPtr<IXMLDOMNode> ListItem(IXMLDOMNodeList* list, long index)
{
    RequireObject(list);
    ComPtr<IXMLDOMNode> item;
    ThrowIfFailed(list->get_item(index, item.Put()), list, IID_IXMLDOMNodeList);
    return item;
}

SharedBstr NodeText(IXMLDOMNode* node)
{
    RequireObject(node);
    BSTR text = nullptr;
    ThrowIfFailed(node->get_text(&text), node, IID_IXMLDOMNode);
    return SharedBstr::Attach(text);
}

ComPtr<IXMLDOMAttribute> AttributeNode(IXMLDOMElement* element, const wchar_t* name)
{
    RequireObject(element);
    const SharedBstr attributeName(name);
    ComPtr<IXMLDOMAttribute> attribute;
    ThrowIfFailed(element->getAttributeNode(attributeName.Get(), attribute.Put()), element, IID_IXMLDOMElement);
    return attribute;
}

SharedBstr NodeValue(IXMLDOMNode* node)
{
    RequireObject(node);
    VariantValue value;
    ThrowIfFailed(node->get_nodeValue(value.Get()), node, IID_IXMLDOMNode);
    if (value.Get()->vt != VT_BSTR)
        ThrowIfFailed(::VariantChangeType(value.Get(), value.Get(), 0, VT_BSTR));
    return value.TakeString();
}
