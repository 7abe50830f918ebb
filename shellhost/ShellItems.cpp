#include "shellhost/ShellItems.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <utility>

#include "shellhost/DataObjects.h"
#include "shellhost/LocalObject.h"

namespace
{
class NamedItem : public IShellItem
{
public:
    explicit NamedItem(std::optional<std::wstring> path) : path_(std::move(path)) {}

    const QITAB* InterfaceMap() const noexcept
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

private:
    std::optional<std::wstring> path_;
};

class NamedItemArray : public IShellItemArray
{
public:
    explicit NamedItemArray(std::vector<std::optional<std::wstring>> paths) : paths_(std::move(paths)) {}

    const QITAB* InterfaceMap() const noexcept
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
        *item = new LocalObject<NamedItem>(paths_[index]);
        return S_OK;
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

private:
    std::vector<std::optional<std::wstring>> paths_;
};
}

ComPtr<IShellItemArray> ShellItemSelection(const std::vector<std::wstring>& paths)
{
    std::vector<ItemIdList> items;
    for (const std::wstring& path : paths)
    {
        ItemIdList item;
        if (FAILED(ParseItem(path, item)))
            return nullptr;
        items.push_back(std::move(item));
    }
    return IdListSelection(items);
}

ComPtr<IShellItemArray> IdListSelection(const std::vector<ItemIdList>& items)
{
    std::vector<PCIDLIST_ABSOLUTE> ids;
    for (const ItemIdList& item : items)
        ids.push_back(item.Get());
    ComPtr<IShellItemArray> array;
    if (!ids.empty())
        ::SHCreateShellItemArrayFromIDLists(static_cast<UINT>(ids.size()), ids.data(), array.Put());
    return array;
}

ComPtr<IShellItemArray> NamedItemSelection(const std::vector<std::optional<std::wstring>>& paths)
{
    return NewLocalObject<IShellItemArray, NamedItemArray>(paths);
}
