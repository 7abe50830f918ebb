#include "ObjectMap.h"

#include "ComObject.h"
#include "Guids.h"
#include "handler/ContextHandler.h"
#include "resource.h"
#include "windows11/ExplorerCommand.h"

namespace
{
ObjectMapEntry g_objectMap[] = {
    {&CLSID_LorvaneContextHandler, IDR_CLASS_SCRIPT, &CComInstance<CLorvaneContextHandler>::Create, nullptr},
    {&CLSID_LorvaneExplorerCommand, IDR_EXPLORER_COMMAND_SCRIPT, &CComInstance<CLorvaneExplorerCommand>::Create,
     nullptr},
    {nullptr, 0, nullptr, nullptr},
};

// The class object of an entry, made on first use. Two threads may race to make
// it; the loser's copy is released and both use the winner's.
IUnknown* CachedClassObject(ObjectMapEntry& entry, HRESULT& hr) noexcept
{
    if (IUnknown* cached = entry.cachedClassObject)
        return cached;

    IUnknown* created = nullptr;
    hr = CClassFactory::Create(entry.createInstance, IID_IUnknown, reinterpret_cast<void**>(&created));
    if (FAILED(hr))
        return nullptr;

    void* previous = ::InterlockedCompareExchangePointer(
        reinterpret_cast<void* volatile*>(&entry.cachedClassObject), created, nullptr);
    if (previous)
    {
        created->Release();
        return static_cast<IUnknown*>(previous);
    }
    return created;
}
}

ObjectMapEntry* ObjectMap() noexcept
{
    return g_objectMap;
}

HRESULT GetClassObjectFromMap(REFCLSID clsid, REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;

    for (ObjectMapEntry* entry = g_objectMap; entry->clsid; ++entry)
    {
        if (!::IsEqualCLSID(clsid, *entry->clsid))
            continue;
        HRESULT hr = S_OK;
        IUnknown* classObject = CachedClassObject(*entry, hr);
        if (!classObject)
            return hr;
        return classObject->QueryInterface(iid, result);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

void ReleaseCachedClassObjects() noexcept
{
    for (ObjectMapEntry* entry = g_objectMap; entry->clsid; ++entry)
    {
        void* cached = ::InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&entry->cachedClassObject), nullptr);
        if (cached)
            static_cast<IUnknown*>(cached)->Release();
    }
}
