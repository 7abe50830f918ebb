#include "shellhost/DataObjects.h"

#include <shellapi.h>

#include <cstring>

#include "menu/SelectionCapture.h"
#include "shellhost/LocalObject.h"

namespace
{
// Stands for the owner of one handed-out medium, and counts its release.
class MediumRelease : public IUnknown
{
public:
    explicit MediumRelease(LONG* releases) : releases_(releases) {}
    ~MediumRelease() { ::InterlockedIncrement(releases_); }

    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB map[] = {QITABENT(MediumRelease, IUnknown), {}};
        return map;
    }

private:
    LONG* releases_;
};

// DROPFILES, then the wide paths, each NUL-terminated, then a final NUL.
HGLOBAL NewDropList(const std::vector<std::wstring>& paths)
{
    // The list ends in an empty string; with no path that takes two nulls, or the
    // reader runs past the block.
    size_t characters = paths.empty() ? 2 : 1;
    for (const std::wstring& path : paths)
        characters += path.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    if (!memory)
        return nullptr;
    const GlobalLockGuard lock(memory);
    auto* drop = static_cast<DROPFILES*>(lock.Get());
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths)
    {
        std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        text += path.size() + 1;
    }
    return memory;
}

class DropListObject : public IDataObject
{
public:
    DropListObject(std::vector<std::wstring> paths, DropListOptions options)
        : paths_(std::move(paths)), options_(options)
    {
    }

    const QITAB* InterfaceMap() const noexcept
    {
        static const QITAB map[] = {QITABENT(DropListObject, IDataObject), {}};
        return map;
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium)
            return E_INVALIDARG;
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        medium->hGlobal = nullptr;
        if (!options_.nullMemory)
        {
            medium->hGlobal = NewDropList(paths_);
            if (!medium->hGlobal)
                return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->pUnkForRelease = options_.releases ? new LocalObject<MediumRelease>(options_.releases) : nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        return options_.offerDropList && format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL)
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::wstring> paths_;
    DropListOptions options_;
};
}

HRESULT ParseItem(const std::wstring& path, ItemIdList& item) noexcept
{
    const HRESULT result = ::SHParseDisplayName(path.c_str(), nullptr, item.Put(), 0, nullptr);
    return SUCCEEDED(result) && !item ? E_FAIL : result;
}

ItemIdList ParentOf(PCIDLIST_ABSOLUTE item) noexcept
{
    ItemIdList parent(::ILClone(item));
    if (parent)
        ::ILRemoveLastID(parent.Get());
    return parent;
}

HRESULT FolderDataObject(const std::vector<ItemIdList>& items, ComPtr<IDataObject>& data)
{
    if (items.empty())
        return E_INVALIDARG;
    ComPtr<IShellFolder> folder;
    const HRESULT result = ::SHBindToParent(items[0].Get(), IID_IShellFolder, folder.PutVoid(), nullptr);
    if (FAILED(result))
        return result;
    std::vector<PCUITEMID_CHILD> children;
    for (const ItemIdList& item : items)
        children.push_back(::ILFindLastID(item.Get()));
    return folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(), IID_IDataObject,
                                 nullptr, data.PutVoid());
}

HRESULT DesktopDataObject(const std::vector<ItemIdList>& items, ComPtr<IDataObject>& data)
{
    ItemIdList desktop;
    const HRESULT result = ::SHGetFolderLocation(nullptr, CSIDL_DESKTOP, nullptr, 0, desktop.Put());
    if (FAILED(result))
        return result;
    // Below the desktop an item's full id is its id relative to the desktop.
    std::vector<PCUIDLIST_RELATIVE> fullIds;
    for (const ItemIdList& item : items)
        fullIds.push_back(item.Get());
    return ::CIDLData_CreateFromIDArray(desktop.Get(), static_cast<UINT>(fullIds.size()), fullIds.data(),
                                        data.Put());
}

ComPtr<IDataObject> ShellSelection(const std::vector<std::wstring>& paths)
{
    std::vector<ItemIdList> items;
    for (const std::wstring& path : paths)
    {
        ItemIdList item;
        if (FAILED(ParseItem(path, item)))
            return nullptr;
        items.push_back(std::move(item));
    }
    ComPtr<IDataObject> data;
    if (FAILED(FolderDataObject(items, data)))
        return nullptr;
    return data;
}

ComPtr<IDataObject> DropListSelection(const std::vector<std::wstring>& paths, DropListOptions options)
{
    return NewLocalObject<IDataObject, DropListObject>(paths, options);
}

std::vector<std::wstring> DropListPaths(IDataObject* data)
{
    std::vector<std::wstring> paths;
    ReadDropList(data, paths);
    return paths;
}
