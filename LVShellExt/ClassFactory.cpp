#include "ClassFactory.h"

#include <shlwapi.h>

#include <new>

#include "Module.h"

HRESULT CClassFactory::Create(InstanceCreator creator, REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;

    auto* factory = new (std::nothrow) CClassFactory(creator);
    if (!factory)
        return E_OUTOFMEMORY;

    const HRESULT hr = factory->QueryInterface(iid, result);
    if (hr != S_OK)
    {
        delete factory;
        return FAILED(hr) ? hr : E_UNEXPECTED;
    }
    return S_OK;
}

STDMETHODIMP CClassFactory::QueryInterface(REFIID iid, void** result)
{
    static const QITAB interfaces[] = {
        QITABENT(CClassFactory, IClassFactory),
        {},
    };
    return ::QISearch(this, interfaces, iid, result);
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    const LONG count = ::InterlockedIncrement(&references_);
    // The first reference is the object map's own; the second is the first outside one.
    if (count == 2)
        Module().Lock();
    return static_cast<ULONG>(count);
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    const LONG count = ::InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    else if (count == 1)
        Module().Unlock();
    return static_cast<ULONG>(count);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    // No class of this server can be aggregated.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return creator_(iid, result);
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock)
{
    if (lock)
        Module().Lock();
    else
        Module().Unlock();
    return S_OK;
}
