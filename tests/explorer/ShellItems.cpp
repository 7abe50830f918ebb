#include "explorer/ShellItems.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <utility>

namespace
{
template <class Interface>
class Unknown : public Interface
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** result) override
    {
        if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, __uuidof(Interface)))
        {
            *result = static_cast<Interface*>(this);
            this->AddRef();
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

protected:
    virtual ~Unknown() = default;

private:
    ULONG references_ = 1;
};

class NamedItem final : public Unknown<IShellItem>
{
public:
    explicit NamedItem(std::optional<std::wstring> path) : path_(std::move(path)) {}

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

class NamedItemArray final : public Unknown<IShellItemArray>
{
public:
    explicit NamedItemArray(const std::vector<std::optional<std::wstring>>& paths) : paths_(paths) {}

    STDMETHODIMP GetCount(DWORD* count) override
    {
        *count = static_cast<DWORD>(paths_.size());
        return S_OK;
    }
    STDMETHODIMP GetItemAt(DWORD index, IShellItem** item) override
    {
        *item = index < paths_.size() ? new NamedItem(paths_[index]) : nullptr;
        return *item ? S_OK : E_INVALIDARG;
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
    *array.Put() = new NamedItemArray(paths);
    return array;
}
