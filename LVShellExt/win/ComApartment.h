#pragma once

#include <objbase.h>

// One COM initialisation of the calling thread (single-threaded apartment), balanced
// when the owner goes. A failed one is not balanced: the thread stays as it was.
class ComApartment
{
public:
    ComApartment() noexcept : result_(::CoInitialize(nullptr)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT Result() const noexcept { return result_; }

private:
    HRESULT result_;
};
