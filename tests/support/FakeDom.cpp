#include "support/FakeDom.h"

#include <oleauto.h>

#include <optional>
#include <utility>

#include "shellhost/LocalObject.h"
#include "win/ComPtr.h"
#include "win/Text.h"
#include "xml/XmlDocument.h"

namespace
{
// The answer a case planned for a call, if any.
std::optional<HRESULT> PlannedAnswer(const std::map<DomCall, HRESULT>& answers, DomCall call)
{
    const auto found = answers.find(call);
    if (found == answers.end())
        return std::nullopt;
    return found->second;
}

// A failing DOM call leaves an error object for the thread, as MSXML does.
HRESULT Fail(HRESULT result)
{
    ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(::CreateErrorInfo(create.Put())))
    {
        create->SetDescription(const_cast<wchar_t*>(L"planned failure of the fake DOM"));
        ComPtr<IErrorInfo> info;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, info.PutVoid())))
            ::SetErrorInfo(0, info.Get());
    }
    return result;
}

bool AnswersErrorInfoFor(REFIID iid)
{
    for (const IID* supported : {&IID_IXMLDOMNode, &IID_IXMLDOMElement, &IID_IXMLDOMAttribute, &IID_IXMLDOMDocument,
                                 &IID_IXMLDOMDocument2, &IID_IXMLDOMNodeList})
    {
        if (::IsEqualIID(iid, *supported))
            return true;
    }
    return false;
}

std::wstring TextContent(const FakeNode& node)
{
    if (node.type == NODE_TEXT || node.type == NODE_COMMENT)
        return node.text;
    if (node.type == NODE_ATTRIBUTE)
        return node.valueType == VT_I4 ? std::to_wstring(node.number) : node.text;
    std::wstring text;
    for (const FakeTree& child : node.children)
    {
        if (child->type != NODE_COMMENT)
            text += TextContent(*child);
    }
    return text;
}

void CollectElements(const FakeNode& node, const std::wstring& name, std::vector<FakeTree>& found)
{
    for (const FakeTree& child : node.children)
    {
        if (child->type != NODE_ELEMENT)
            continue;
        if (child->name == name)
            found.push_back(child);
        CollectElements(*child, name, found);
    }
}

HRESULT NewString(const std::wstring& text, BSTR* result)
{
    *result = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT NewNode(FakeDomClass& owner, FakeTree node, IXMLDOMNode** result);

// The text of a stream handed to load(), read from where it stands; empty for any
// other source.
std::wstring StreamText(const VARIANT& source)
{
    if (source.vt != VT_UNKNOWN || !source.punkVal)
        return {};
    ComPtr<IStream> stream;
    if (FAILED(source.punkVal->QueryInterface(IID_IStream, stream.PutVoid())))
        return {};
    std::string bytes;
    char chunk[512];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(chunk, sizeof(chunk), &read)) && read > 0)
        bytes.append(chunk, read);
    return FromUtf8(bytes);
}

class FakeDomList : public IXMLDOMNodeList, public ISupportErrorInfo
{
public:
    FakeDomList(FakeDomClass& owner, std::vector<FakeTree> items, std::map<DomCall, HRESULT> answers)
        : owner_(owner), items_(std::move(items)), answers_(std::move(answers))
    {
        ++owner_.liveObjects;
    }
    ~FakeDomList() { --owner_.liveObjects; }

    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB map[] = {
            QITABENTMULTI2(FakeDomList, IID_IXMLDOMNodeList, IXMLDOMNodeList),
            QITABENTMULTI(FakeDomList, IDispatch, IXMLDOMNodeList),
            QITABENT(FakeDomList, ISupportErrorInfo),
            {},
        };
        return map;
    }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override { return AnswersErrorInfoFor(iid) ? S_OK : S_FALSE; }

    STDMETHODIMP get_item(long index, IXMLDOMNode** item) override
    {
        *item = nullptr;
        if (auto planned = PlannedAnswer(answers_, DomCall::ListItem))
            return FAILED(*planned) ? Fail(*planned) : *planned;
        if (index < 0 || static_cast<size_t>(index) >= items_.size())
            return S_FALSE;
        return NewNode(owner_, items_[index], item);
    }
    STDMETHODIMP get_length(long* length) override
    {
        *length = 0;
        if (auto planned = PlannedAnswer(answers_, DomCall::ListLength))
            return FAILED(*planned) ? Fail(*planned) : *planned;
        *length = static_cast<long>(items_.size());
        return S_OK;
    }

    // Not used by the loader.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP nextNode(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP reset() override { return E_NOTIMPL; }
    STDMETHODIMP get__newEnum(IUnknown**) override { return E_NOTIMPL; }

private:
    FakeDomClass& owner_;
    std::vector<FakeTree> items_;
    std::map<DomCall, HRESULT> answers_;
};

// One node of the tree behind whichever DOM interface its kind offers: the
// document, an element, an attribute, or a plain node (text, comment).
class FakeDomNode : public IXMLDOMDocument2,
                          public IXMLDOMElement,
                          public IXMLDOMAttribute,
                          public ISupportErrorInfo
{
public:
    FakeDomNode(FakeDomClass& owner, FakeTree node) : owner_(owner), node_(std::move(node)) { ++owner_.liveObjects; }
    ~FakeDomNode() { --owner_.liveObjects; }

    IXMLDOMNode* AsNode() { return static_cast<IXMLDOMElement*>(this); }

    // Every node is an IXMLDOMNode; the interface of its kind comes on top. The DOM's
    // interfaces are named by their IIDs, as the headers give them no __uuidof.
    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB plain[] = {
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMNode, IXMLDOMElement),
            QITABENTMULTI(FakeDomNode, IDispatch, IXMLDOMElement),
            QITABENT(FakeDomNode, ISupportErrorInfo),
            {},
        };
        static const QITAB element[] = {
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMNode, IXMLDOMElement),
            QITABENTMULTI(FakeDomNode, IDispatch, IXMLDOMElement),
            QITABENT(FakeDomNode, ISupportErrorInfo),
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMElement, IXMLDOMElement),
            {},
        };
        static const QITAB attribute[] = {
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMNode, IXMLDOMElement),
            QITABENTMULTI(FakeDomNode, IDispatch, IXMLDOMElement),
            QITABENT(FakeDomNode, ISupportErrorInfo),
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMAttribute, IXMLDOMAttribute),
            {},
        };
        static const QITAB document[] = {
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMNode, IXMLDOMElement),
            QITABENTMULTI(FakeDomNode, IDispatch, IXMLDOMElement),
            QITABENT(FakeDomNode, ISupportErrorInfo),
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMDocument, IXMLDOMDocument2),
            QITABENTMULTI2(FakeDomNode, IID_IXMLDOMDocument2, IXMLDOMDocument2),
            {},
        };
        switch (node_->type)
        {
        case NODE_ELEMENT:
            return element;
        case NODE_ATTRIBUTE:
            return attribute;
        case NODE_DOCUMENT:
            return document;
        default:
            return plain;
        }
    }

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override { return AnswersErrorInfoFor(iid) ? S_OK : S_FALSE; }

    // What the loader uses.
    STDMETHODIMP get_nodeName(BSTR* name) override
    {
        *name = nullptr;
        if (auto planned = Planned(DomCall::NodeName))
            return *planned;
        switch (node_->type)
        {
        case NODE_TEXT:
            return NewString(L"#text", name);
        case NODE_COMMENT:
            return NewString(L"#comment", name);
        case NODE_DOCUMENT:
            return NewString(L"#document", name);
        default:
            return NewString(node_->name, name);
        }
    }
    STDMETHODIMP get_nodeValue(VARIANT* value) override
    {
        ::VariantInit(value);
        if (auto planned = Planned(DomCall::NodeValue))
            return *planned;
        if (node_->type == NODE_ATTRIBUTE && node_->valueType == VT_I4)
        {
            value->vt = VT_I4;
            value->lVal = node_->number;
            return S_OK;
        }
        if (node_->type == NODE_ELEMENT || node_->type == NODE_DOCUMENT ||
            (node_->type == NODE_ATTRIBUTE && node_->valueType == VT_NULL))
        {
            value->vt = VT_NULL;
            return S_OK;
        }
        value->vt = VT_BSTR;
        return NewString(node_->text, &value->bstrVal);
    }
    STDMETHODIMP get_nodeType(DOMNodeType* type) override
    {
        *type = NODE_INVALID;
        if (auto planned = Planned(DomCall::NodeType))
            return *planned;
        *type = node_->type;
        return S_OK;
    }
    STDMETHODIMP get_firstChild(IXMLDOMNode** child) override
    {
        *child = nullptr;
        if (auto planned = Planned(DomCall::FirstChild))
            return *planned;
        return node_->children.empty() ? S_FALSE : NewNode(owner_, node_->children.front(), child);
    }
    STDMETHODIMP get_nextSibling(IXMLDOMNode** sibling) override
    {
        *sibling = nullptr;
        if (auto planned = Planned(DomCall::NextSibling))
            return *planned;
        if (!node_->parent)
            return S_FALSE;
        const auto& siblings = node_->parent->children;
        for (size_t i = 0; i + 1 < siblings.size(); ++i)
        {
            if (siblings[i] == node_)
                return NewNode(owner_, siblings[i + 1], sibling);
        }
        return S_FALSE;
    }
    STDMETHODIMP get_text(BSTR* text) override
    {
        *text = nullptr;
        if (auto planned = Planned(DomCall::Text))
            return *planned;
        return NewString(TextContent(*node_), text);
    }
    STDMETHODIMP getElementsByTagName(BSTR tagName, IXMLDOMNodeList** list) override
    {
        *list = nullptr;
        if (auto planned = Planned(DomCall::ElementsByTagName))
            return *planned;
        std::vector<FakeTree> found;
        CollectElements(*node_, tagName ? tagName : L"", found);
        *list = new LocalObject<FakeDomList>(owner_, std::move(found), node_->answers);
        return S_OK;
    }
    STDMETHODIMP getAttributeNode(BSTR name, IXMLDOMAttribute** attribute) override
    {
        *attribute = nullptr;
        if (auto planned = Planned(DomCall::AttributeNode))
            return *planned;
        for (const FakeTree& candidate : node_->attributes)
        {
            if (candidate->name == (name ? name : L""))
            {
                *attribute = new LocalObject<FakeDomNode>(owner_, candidate);
                return S_OK;
            }
        }
        return S_FALSE;
    }
    STDMETHODIMP get_documentElement(IXMLDOMElement** element) override
    {
        *element = nullptr;
        if (auto planned = Planned(DomCall::DocumentElement))
            return *planned;
        if (node_->children.empty())
            return S_FALSE;
        *element = new LocalObject<FakeDomNode>(owner_, node_->children.front());
        return S_OK;
    }
    STDMETHODIMP load(VARIANT source, VARIANT_BOOL* loaded) override
    {
        *loaded = VARIANT_FALSE;
        owner_.loadedPaths.push_back(StreamText(source));
        if (owner_.duringLoad)
            owner_.duringLoad();
        owner_.settingsAtLoad.push_back(settings_);
        if (auto planned = Planned(DomCall::Load))
            return *planned;
        *loaded = VARIANT_TRUE;
        return S_OK;
    }
    STDMETHODIMP get_async(VARIANT_BOOL* async) override
    {
        *async = async_;
        return S_OK;
    }
    STDMETHODIMP put_async(VARIANT_BOOL async) override
    {
        async_ = async;
        return S_OK;
    }
    STDMETHODIMP get_name(BSTR* name) override { return get_nodeName(name); }
    STDMETHODIMP get_value(VARIANT* value) override { return get_nodeValue(value); }
    STDMETHODIMP get_tagName(BSTR* name) override { return get_nodeName(name); }

    // Not used by the loader.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP put_nodeValue(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_parentNode(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_childNodes(IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP get_lastChild(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_previousSibling(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap**) override { return E_NOTIMPL; }
    STDMETHODIMP insertBefore(IXMLDOMNode*, VARIANT, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP replaceChild(IXMLDOMNode*, IXMLDOMNode*, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP removeChild(IXMLDOMNode*, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP appendChild(IXMLDOMNode*, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP hasChildNodes(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ownerDocument(IXMLDOMDocument**) override { return E_NOTIMPL; }
    STDMETHODIMP cloneNode(VARIANT_BOOL, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_nodeTypeString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_text(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_specified(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_definition(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_nodeTypedValue(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_nodeTypedValue(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_dataType(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_dataType(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_xml(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP transformNode(IXMLDOMNode*, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP selectNodes(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP selectSingleNode(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_parsed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_namespaceURI(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_prefix(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_baseName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP transformNodeToObject(IXMLDOMNode*, VARIANT) override { return E_NOTIMPL; }

    STDMETHODIMP getAttribute(BSTR, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP setAttribute(BSTR, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP removeAttribute(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP setAttributeNode(IXMLDOMAttribute*, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP removeAttributeNode(IXMLDOMAttribute*, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP normalize() override { return E_NOTIMPL; }

    STDMETHODIMP put_value(VARIANT) override { return E_NOTIMPL; }

    STDMETHODIMP get_doctype(IXMLDOMDocumentType**) override { return E_NOTIMPL; }
    STDMETHODIMP get_implementation(IXMLDOMImplementation**) override { return E_NOTIMPL; }
    STDMETHODIMP putref_documentElement(IXMLDOMElement*) override { return E_NOTIMPL; }
    STDMETHODIMP createElement(BSTR, IXMLDOMElement**) override { return E_NOTIMPL; }
    STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment**) override { return E_NOTIMPL; }
    STDMETHODIMP createTextNode(BSTR, IXMLDOMText**) override { return E_NOTIMPL; }
    STDMETHODIMP createComment(BSTR, IXMLDOMComment**) override { return E_NOTIMPL; }
    STDMETHODIMP createCDATASection(BSTR, IXMLDOMCDATASection**) override { return E_NOTIMPL; }
    STDMETHODIMP createProcessingInstruction(BSTR, BSTR, IXMLDOMProcessingInstruction**) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP createAttribute(BSTR, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP createEntityReference(BSTR, IXMLDOMEntityReference**) override { return E_NOTIMPL; }
    STDMETHODIMP createNode(VARIANT, BSTR, BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP nodeFromID(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_readyState(long*) override { return E_NOTIMPL; }
    STDMETHODIMP get_parseError(IXMLDOMParseError**) override { return E_NOTIMPL; }
    STDMETHODIMP get_url(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP abort() override { return E_NOTIMPL; }
    STDMETHODIMP loadXML(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP save(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_validateOnParse(VARIANT_BOOL validate) override
    {
        settings_.validateOnParse = validate != VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP put_resolveExternals(VARIANT_BOOL resolve) override
    {
        settings_.resolveExternals = resolve != VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP setProperty(BSTR name, VARIANT value) override
    {
        if (FAILED(owner_.setPropertyResult))
            return Fail(owner_.setPropertyResult);
        if (name && std::wstring(name) == L"ProhibitDTD" && value.vt == VT_BOOL)
            settings_.prohibitDtd = value.boolVal != VARIANT_FALSE;
        return S_OK;
    }
    STDMETHODIMP get_validateOnParse(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_resolveExternals(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP put_onreadystatechange(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ontransformnode(VARIANT) override { return E_NOTIMPL; }

    STDMETHODIMP get_namespaces(IXMLDOMSchemaCollection**) override { return E_NOTIMPL; }
    STDMETHODIMP get_schemas(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP putref_schemas(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP validate(IXMLDOMParseError**) override { return E_NOTIMPL; }
    STDMETHODIMP getProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }

private:
    // A planned failure fails the call; a planned success code ends it with nothing.
    std::optional<HRESULT> Planned(DomCall call)
    {
        auto planned = PlannedAnswer(node_->answers, call);
        if (planned && FAILED(*planned))
            return Fail(*planned);
        return planned;
    }

    FakeDomClass& owner_;
    FakeTree node_;
    VARIANT_BOOL async_ = VARIANT_TRUE;
    FakeDomClass::ParseSettings settings_;
};

HRESULT NewNode(FakeDomClass& owner, FakeTree node, IXMLDOMNode** result)
{
    *result = (new LocalObject<FakeDomNode>(owner, std::move(node)))->AsNode();
    return S_OK;
}

class FakeDomFactory : public IClassFactory
{
public:
    FakeDomFactory(FakeDomClass& owner, FakeTree document) : owner_(owner), document_(std::move(document)) {}

    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB map[] = {QITABENT(FakeDomFactory, IClassFactory), {}};
        return map;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override
    {
        *result = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (FAILED(owner_.createResult))
            return owner_.createResult;
        document_->answers = owner_.documentAnswers;
        auto* document = new LocalObject<FakeDomNode>(owner_, document_);
        const HRESULT hr = document->QueryInterface(iid, result);
        document->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    FakeDomClass& owner_;
    FakeTree document_;
};

FakeTree NewNodeOfType(DOMNodeType type)
{
    auto node = std::make_shared<FakeNode>();
    node->type = type;
    return node;
}

FakeTree AddAttribute(FakeTree element, const std::wstring& name, VARTYPE type, const std::wstring& text, long number)
{
    FakeTree attribute = NewNodeOfType(NODE_ATTRIBUTE);
    attribute->name = name;
    attribute->valueType = type;
    attribute->text = text;
    attribute->number = number;
    element->attributes.push_back(attribute);
    return element;
}
}

FakeTree Element(const std::wstring& name, std::vector<FakeTree> children)
{
    FakeTree element = NewNodeOfType(NODE_ELEMENT);
    element->name = name;
    element->children = std::move(children);
    for (const FakeTree& child : element->children)
        child->parent = element.get();
    return element;
}

FakeTree Text(const std::wstring& text)
{
    FakeTree node = NewNodeOfType(NODE_TEXT);
    node->text = text;
    return node;
}

FakeTree Comment(const std::wstring& text)
{
    FakeTree node = NewNodeOfType(NODE_COMMENT);
    node->text = text;
    return node;
}

FakeTree TextElement(const std::wstring& name, const std::wstring& text)
{
    return Element(name, {Text(text)});
}

FakeTree WithAttribute(FakeTree element, const std::wstring& name, const std::wstring& value)
{
    return AddAttribute(std::move(element), name, VT_BSTR, value, 0);
}

FakeTree WithNumberAttribute(FakeTree element, const std::wstring& name, long value)
{
    return AddAttribute(std::move(element), name, VT_I4, {}, value);
}

FakeTree WithNullAttribute(FakeTree element, const std::wstring& name)
{
    return AddAttribute(std::move(element), name, VT_NULL, {}, 0);
}

FakeTree Answering(FakeTree node, DomCall call, HRESULT result)
{
    node->answers[call] = result;
    return node;
}

FakeDomClass::FakeDomClass(FakeTree root) : root_(std::move(root))
{
    FakeTree document = NewNodeOfType(NODE_DOCUMENT);
    if (root_)
    {
        document->children.push_back(root_);
        root_->parent = document.get();
    }
    const ComPtr<IClassFactory> factory = NewLocalObject<IClassFactory, FakeDomFactory>(*this, document);
    document_ = document;
    if (FAILED(::CoRegisterClassObject(CLSID_DOMDocument30, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                       &cookie_)))
        cookie_ = 0;
}

FakeDomClass::~FakeDomClass()
{
    if (cookie_)
        ::CoRevokeClassObject(cookie_);
    if (root_)
        root_->parent = nullptr;
}
