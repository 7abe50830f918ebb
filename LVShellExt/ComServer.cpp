#include "ComServer.h"

HRESULT QueryInterfaceFromMap(void* object, const InterfaceMapEntry* map, REFIID iid, void** result) noexcept
{
    if (!result)
        return E_POINTER;
    *result = nullptr;

    const bool wantsUnknown = ::IsEqualIID(iid, IID_IUnknown) != FALSE;
    for (const InterfaceMapEntry* entry = map; entry->iid; ++entry)
    {
        if ((wantsUnknown && entry == map) || ::IsEqualIID(iid, *entry->iid))
        {
            auto* face = reinterpret_cast<IUnknown*>(static_cast<char*>(object) + entry->offset);
            face->AddRef();
            *result = face;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}
