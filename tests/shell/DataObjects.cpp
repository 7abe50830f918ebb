#include "shell/DataObjects.h"

#include <shlobj.h>

#include <cstring>

namespace
{
// Counts the releases of one handed-out medium.
class ReleaseCounter final : public IUnknown
{
public:
    explicit ReleaseCounter(LONG* releases) : releases_(releases) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override
    {
        *result = ::IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        if (!*result)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --references_;
        if (count == 0)
        {
            ::InterlockedIncrement(releases_);
            delete this;
        }
        return count;
    }

private:
    LONG* releases_;
    ULONG references_ = 1;
};

class DropListDataObject final : public IDataObject
{
public:
    DropListDataObject(std::vector<std::wstring> paths, DropListOptions options, LONG* releases)
        : paths_(std::move(paths)), options_(options), releases_(releases)
    {
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override
    {
        if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDataObject))
        {
            *result = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --references_;
        if (count == 0)
            delete this;
        return count;
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!options_.offerDropList || format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = options_.nullMemory ? nullptr : NewDropList();
        medium->pUnkForRelease = releases_ ? new ReleaseCounter(releases_) : nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        return options_.offerDropList && format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // DROPFILES followed by the wide paths, each NUL-terminated, and a final NUL.
    HGLOBAL NewDropList() const
    {
        size_t characters = 1;
        for (const auto& path : paths_)
            characters += path.size() + 1;
        const size_t bytes = sizeof(DROPFILES) + characters * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
        auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        auto* text = reinterpret_cast<wchar_t*>(drop + 1);
        for (const auto& path : paths_)
        {
            std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
            text += path.size() + 1;
        }
        *text = L'\0';
        ::GlobalUnlock(memory);
        return memory;
    }

    std::vector<std::wstring> paths_;
    DropListOptions options_;
    LONG* releases_;
    ULONG references_ = 1;
};
}

ComPtr<IDataObject> ShellSelection(const std::vector<std::wstring>& paths)
{
    std::vector<PIDLIST_ABSOLUTE> items;
    for (const auto& path : paths)
    {
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(::SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr)))
            items.push_back(item);
    }

    // The folder of the first item hands out the data object, as Explorer's view does;
    // the items are taken to share that folder.
    ComPtr<IDataObject> data;
    ComPtr<IShellFolder> parent;
    if (!items.empty() && SUCCEEDED(::SHBindToParent(items[0], IID_IShellFolder, parent.PutVoid(), nullptr)))
    {
        std::vector<PCUITEMID_CHILD> children;
        for (PIDLIST_ABSOLUTE item : items)
            children.push_back(::ILFindLastID(item));
        parent->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(), IID_IDataObject, nullptr,
                              data.PutVoid());
    }
    for (PIDLIST_ABSOLUTE item : items)
        ::CoTaskMemFree(item);
    return data;
}

ComPtr<IDataObject> DropListSelection(const std::vector<std::wstring>& paths, DropListOptions options, LONG* releases)
{
    ComPtr<IDataObject> data;
    *data.Put() = new DropListDataObject(paths, options, releases);
    return data;
}
