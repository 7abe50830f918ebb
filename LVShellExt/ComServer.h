#pragma once

#include <unknwn.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "Module.h"

// One row of an interface map: an IID and where its face sits in the object.
// The first row also answers IUnknown. A row with a null IID ends the map.
struct InterfaceMapEntry
{
    const IID* iid;
    std::ptrdiff_t offset;
};

// Offset of the Interface face inside a Derived object.
template <class Derived, class Interface>
std::ptrdiff_t FaceOffset() noexcept
{
    // Any non-null address works; the cast only applies the base-class adjustment.
    constexpr std::uintptr_t probe = 0x1000;
    Derived* object = reinterpret_cast<Derived*>(probe);
    return reinterpret_cast<std::uintptr_t>(static_cast<Interface*>(object)) - probe;
}

// QueryInterface over an interface map; adds the reference on the face handed out.
HRESULT QueryInterfaceFromMap(void* object, const InterfaceMapEntry* map, REFIID iid, void** result) noexcept;

// A creatable COM object around a class T that declares its interfaces and
// `static const InterfaceMapEntry* InterfaceMap()`. The reference count is plain
// arithmetic: the class lives in one apartment. Each live object locks the module.
template <class T>
class CComInstance final : public T
{
public:
    // Creates an object and hands out the requested face as its only reference.
    static HRESULT Create(REFIID iid, void** result) noexcept
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;

        CComInstance* object = nullptr;
        try
        {
            object = new CComInstance();
        }
        catch (...)
        {
            Module().StayLoadedAfterThrow();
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
        return QueryInterfaceFromMap(this, T::InterfaceMap(), iid, result);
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
    CComInstance() { Module().Lock(); }

    ~CComInstance()
    {
        // A stray Release during destruction must not see a count that reaches 0 again.
        references_ = kDestroyingCount;
        Module().Unlock();
    }

    static constexpr ULONG kDestroyingCount = 0xC0000001;
    ULONG references_ = 0;
};
