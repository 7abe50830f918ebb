#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <new>
#include <utility>

#include "Module.h"
#include "win/ThisModule.h"

// A creatable COM object around a class T that declares its interfaces and
// `static const QITAB* InterfaceMap()`, whose first row also answers IUnknown.
// The reference count is plain arithmetic: the class lives in one apartment.
// Each live object locks the module.
template <class T>
class CComInstance final : public T
{
public:
    // Creates an object, constructed from `arguments`, and hands out the requested
    // face as its only reference. Without arguments it is the class object's creator.
    template <class... Arguments>
    static HRESULT Create(REFIID iid, void** result, Arguments&&... arguments) noexcept
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;

        CComInstance* object = nullptr;
        try
        {
            object = new CComInstance(std::forward<Arguments>(arguments)...);
        }
        catch (...)
        {
            StayLoadedAfterThrow();
            return E_OUTOFMEMORY;
        }

        // Hold a reference while asking, so that a refused IID destroys the object.
        object->AddRef();
        const HRESULT hr = object->QueryInterface(iid, result);
        object->Release();
        return hr;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override
    {
        return ::QISearch(static_cast<T*>(this), T::InterfaceMap(), iid, result);
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --references_;
        if (count == 0)
            delete this;
        return count;
    }

private:
    template <class... Arguments>
    explicit CComInstance(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...)
    {
        Module().Lock();
    }

    ~CComInstance()
    {
        // A stray Release during destruction must not see a count that reaches 0 again.
        references_ = kDestroyingCount;
        Module().Unlock();
    }

    static constexpr ULONG kDestroyingCount = 0xC0000001;
    ULONG references_ = 0;
};
