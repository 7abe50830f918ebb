#include "DomLookups.h"

#include <windows.h>
#include <msxml2.h>

#include "Timing.h"
#include "definitions/DefinitionVocabulary.h"
#include "win/ComPtr.h"
#include "win/SharedBstr.h"
#include "xml/XmlDocument.h"

namespace
{
ComPtr<IXMLDOMElement> FirstMenuItem(IXMLDOMDocument2* document, const std::wstring& path)
{
    document->put_async(VARIANT_FALSE);
    VARIANT source;
    source.vt = VT_BSTR;
    source.bstrVal = ::SysAllocString(path.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT result = document->load(source, &loaded);
    ::VariantClear(&source);
    if (FAILED(result) || loaded != VARIANT_TRUE)
        return nullptr;

    const SharedBstr tag(kMenuItemElement);
    ComPtr<IXMLDOMNodeList> items;
    ComPtr<IXMLDOMNode> first;
    ComPtr<IXMLDOMElement> element;
    if (SUCCEEDED(document->getElementsByTagName(tag.Get(), items.Put())) &&
        items->get_item(0, first.Put()) == S_OK)
        first->QueryInterface(IID_IXMLDOMElement, element.PutVoid());
    return element;
}
}

double TimeDescendantLookups(const std::wstring& path, int lookups, bool& found)
{
    ComPtr<IXMLDOMDocument2> document;
    found = false;
    if (FAILED(::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                  document.PutVoid())))
        return 0;
    const ComPtr<IXMLDOMElement> entry = FirstMenuItem(document.Get(), path);
    if (!entry)
        return 0;
    found = true;

    const SharedBstr tag(kNameElement);
    const double start = Now();
    for (int i = 0; i < lookups; ++i)
    {
        ComPtr<IXMLDOMNodeList> list;
        long length = 0;
        if (SUCCEEDED(entry->getElementsByTagName(tag.Get(), list.Put())))
            list->get_length(&length);
    }
    return Now() - start;
}
