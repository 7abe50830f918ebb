#pragma once

#include <objbase.h>
#include <ole2.h>

// One initialisation of the calling thread as a single-threaded apartment, balanced
// when the owner goes. A failed one is not balanced: the thread stays as it was.
class ComApartment
{
public:
    enum class Kind
    {
        Com,  // CoInitialize: COM alone
        Ole,  // OleInitialize: COM with the clipboard and drag and drop, as the shell's threads have it
    };

    explicit ComApartment(Kind kind = Kind::Com) noexcept
        : kind_(kind), result_(kind == Kind::Ole ? ::OleInitialize(nullptr) : ::CoInitialize(nullptr))
    {
    }
    ~ComApartment()
    {
        if (FAILED(result_))
            return;
        if (kind_ == Kind::Ole)
            ::OleUninitialize();
        else
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT Result() const noexcept { return result_; }

private:
    Kind kind_;
    HRESULT result_;
};
