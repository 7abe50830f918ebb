#pragma once

#include <unknwn.h>

// Makes one object of a class, as IClassFactory::CreateInstance does without an outer object.
using InstanceCreator = HRESULT (*)(REFIID iid, void** result);

// The class object of one class. The object map keeps the first reference, so
// the module is locked exactly while somebody outside holds the class object.
class CClassFactory final : public IClassFactory
{
public:
    // Creates a class object and hands out the requested face.
    static HRESULT Create(InstanceCreator creator, REFIID iid, void** result) noexcept;

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    explicit CClassFactory(InstanceCreator creator) noexcept : creator_(creator) {}
    ~CClassFactory() = default;

    volatile LONG references_ = 0;
    InstanceCreator creator_;
};
