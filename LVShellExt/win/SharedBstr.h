#pragma once

#include <windows.h>
#include <oleauto.h>

// A wide string shared by reference count: copies share one BSTR and the last
// owner frees it. A null string (no text at all) reads as the empty string.
class SharedBstr
{
public:
    SharedBstr() noexcept = default;
    // Copies the text; raises ComError(E_OUTOFMEMORY) when it cannot be stored.
    explicit SharedBstr(const wchar_t* text);
    SharedBstr(const wchar_t* text, UINT length);
    // Takes ownership of a BSTR handed out by a COM call.
    static SharedBstr Attach(BSTR owned);

    SharedBstr(const SharedBstr& other) noexcept;
    SharedBstr(SharedBstr&& other) noexcept;
    SharedBstr& operator=(SharedBstr other) noexcept;
    ~SharedBstr();

    // Never null: an absent string gives L"".
    const wchar_t* c_str() const noexcept;
    // The BSTR itself for passing to COM, or null when absent.
    BSTR Get() const noexcept;
    UINT Length() const noexcept;
    bool Empty() const noexcept { return Length() == 0; }

    // Equal length and equal 16-bit code units; absent equals empty.
    friend bool operator==(const SharedBstr& a, const SharedBstr& b) noexcept;
    friend bool operator==(const SharedBstr& a, const wchar_t* b) noexcept;
    friend bool operator!=(const SharedBstr& a, const wchar_t* b) noexcept { return !(a == b); }

private:
    struct Block
    {
        BSTR text;
        LONG references;
    };

    explicit SharedBstr(Block* block) noexcept : block_(block) {}
    static Block* NewBlock(BSTR owned);

    Block* block_ = nullptr;
};
