#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <utility>

#include "win/ComPtr.h"

// A COM object of this program rather than of the server: a hand-made data object, a
// test double. The class T declares its interfaces and `InterfaceMap()`, a QITAB
// whose first row also answers IUnknown; a member function, so that an object can
// offer interfaces by its state. The reference count is plain arithmetic, for
// objects used on one thread at a time, and no module lock is held.
template <class T>
class LocalObject final : public T
{
public:
    template <class... Args>
    explicit LocalObject(Args&&... args) : T(std::forward<Args>(args)...)
    {
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override
    {
        return ::QISearch(static_cast<T*>(this), this->InterfaceMap(), iid, result);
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
    ULONG references_ = 1;
};

// A new local object, handed out through the interface I as its one reference.
template <class I, class T, class... Args>
ComPtr<I> NewLocalObject(Args&&... args)
{
    ComPtr<I> object;
    *object.Put() = static_cast<I*>(new LocalObject<T>(std::forward<Args>(args)...));
    return object;
}
