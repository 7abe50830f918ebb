#include "Floors.h"

#include <windows.h>
#include <shellapi.h>
#include <msxml2.h>

#include <utility>

#include "Timing.h"
#include "definitions/FileMask.h"
#include "win/ComPtr.h"
#include "win/Win32Handles.h"
#include "xml/XmlDocument.h"

namespace
{
bool WalkDocument(const std::wstring& path)
{
    bool loaded = false;
    if (FAILED(::CoInitialize(nullptr)))
        return false;
    {
        ComPtr<IXMLDOMDocument2> document;
        if (SUCCEEDED(::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                         document.PutVoid())))
        {
            document->put_async(VARIANT_FALSE);
            VARIANT source;
            source.vt = VT_BSTR;
            source.bstrVal = ::SysAllocString(path.c_str());
            VARIANT_BOOL result = VARIANT_FALSE;
            loaded = SUCCEEDED(document->load(source, &result)) && result == VARIANT_TRUE;
            ::VariantClear(&source);

            ComPtr<IXMLDOMElement> root;
            if (loaded && document->get_documentElement(root.Put()) == S_OK)
            {
                ComPtr<IXMLDOMNode> node;
                root->get_firstChild(node.Put());
                while (node)
                {
                    DOMNodeType type = NODE_INVALID;
                    node->get_nodeType(&type);
                    if (type == NODE_ELEMENT)
                    {
                        BSTR name = nullptr;
                        node->get_nodeName(&name);
                        ::SysFreeString(name);
                    }
                    ComPtr<IXMLDOMNode> next;
                    node->get_nextSibling(next.Put());
                    node = std::move(next);
                }
            }
        }
    }
    ::CoUninitialize();
    return loaded;
}

int ReadDropList(IDataObject* selection)
{
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (FAILED(selection->GetData(&format, medium.Put())))
        return 0;
    medium.MarkFilled();
    GlobalLockGuard lock(medium.Global());
    const auto drop = static_cast<HDROP>(lock.Get());
    if (!drop)
        return 0;

    int accepted = 0;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        wchar_t path[MAX_PATH];
        if (::DragQueryFileW(drop, i, path, MAX_PATH) != 0 && ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
            ++accepted;
    }
    return accepted;
}

void RunMaskPasses(const MaskPasses& passes)
{
    for (const std::wstring& mask : passes.masks)
    {
        for (const wchar_t* name : passes.names)
        {
            if (!MatchFileMask(mask.c_str(), name))
                break;
        }
    }
}
}

double TimeDocumentWalk(const std::wstring& path, bool& loaded)
{
    const double start = Now();
    loaded = WalkDocument(path);
    return Now() - start;
}

double TimeDocumentWalkAndMasks(const std::wstring& path, const MaskPasses& passes, bool& loaded)
{
    const double start = Now();
    loaded = WalkDocument(path);
    RunMaskPasses(passes);
    return Now() - start;
}

double TimeDropListRead(IDataObject* selection, int& accepted)
{
    const double start = Now();
    accepted = ReadDropList(selection);
    return Now() - start;
}

double TimeItemArrayPaths(IShellItemArray* items, int& named)
{
    const double start = Now();
    DWORD count = 0;
    items->GetCount(&count);
    named = 0;
    for (DWORD index = 0; index < count; ++index)
    {
        ComPtr<IShellItem> item;
        LPWSTR path = nullptr;
        if (SUCCEEDED(items->GetItemAt(index, item.Put())) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        {
            ::CoTaskMemFree(path);
            ++named;
        }
    }
    return Now() - start;
}

double TimeDriveTypeQuery()
{
    const double start = Now();
    ::GetDriveTypeW(L"C:\\");
    return Now() - start;
}
