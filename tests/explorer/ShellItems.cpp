#include "explorer/ShellItems.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <utility>

#include "ComObject.h"

namespace
{
// The server's own object template counts their references and answers their
// interfaces; its module lock is this program's.
class NamedItem : public IShellItem
{
public:
    static const QITAB* InterfaceMap() noexcept
    {
        static const QITAB map[] = {QITABENT(NamedItem, IShellItem), {}};
        return map;
    }

    STDMETHODIMP GetDisplayName(SIGDN name, LPWSTR* result) override
    {
        *result = nullptr;
        if (name != SIGDN_FILESYSPATH || !path_)
            return E_INVALIDARG;
        return ::SHStrDupW(path_->c_str(), result);
    }
    STDMETHODIMP BindToHandler(IBindCtx*, REFGUID, REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetParent(IShellItem** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

protected:
    explicit NamedItem(std::optional<std::wstring> path) : path_(std::move(path)) {}
    virtual ~NamedItem() = default;

private:
    std::optional<std::wstring> path_;
};

class NamedItemArray : public IShellItemArray
{
public:
    static const QITAB* InterfaceMap() noexcept
    {
        static const QITAB map[] = {QITABENT(NamedItemArray, IShellItemArray), {}};
        return map;
    }

    STDMETHODIMP GetCount(DWORD* count) override
    {
        *count = static_cast<DWORD>(paths_.size());
        return S_OK;
    }
    STDMETHODIMP GetItemAt(DWORD index, IShellItem** item) override
    {
        *item = nullptr;
        if (index >= paths_.size())
            return E_INVALIDARG;
        return CComInstance<NamedItem>::Create(IID_IShellItem, reinterpret_cast<void**>(item), paths_[index]);
    }
    STDMETHODIMP BindToHandler(IBindCtx*, REFGUID, REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumItems(IEnumShellItems** result) override
    {
        *result = nullptr;
        return E_NOTIMPL;
    }

protected:
    explicit NamedItemArray(std::vector<std::optional<std::wstring>> paths) : paths_(std::move(paths)) {}
    virtual ~NamedItemArray() = default;

private:
    std::vector<std::optional<std::wstring>> paths_;
};
}

ComPtr<IShellItemArray> ShellItemSelection(const std::vector<std::wstring>& paths)
{
    std::vector<PIDLIST_ABSOLUTE> items;
    bool parsed = true;
    for (const std::wstring& path : paths)
    {
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(::SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr)))
            items.push_back(item);
        else
            parsed = false;
    }
    ComPtr<IShellItemArray> array;
    if (parsed && !items.empty())
    {
        std::vector<PCIDLIST_ABSOLUTE> list(items.begin(), items.end());
        ::SHCreateShellItemArrayFromIDLists(static_cast<UINT>(list.size()), list.data(), array.Put());
    }
    for (PIDLIST_ABSOLUTE item : items)
        ::CoTaskMemFree(item);
    return array;
}

ComPtr<IShellItemArray> NamedItemSelection(const std::vector<std::optional<std::wstring>>& paths)
{
    ComPtr<IShellItemArray> array;
    CComInstance<NamedItemArray>::Create(IID_IShellItemArray, array.PutVoid(), paths);
    return array;
}
