#pragma once

#include <windows.h>
#include <roapi.h>
#include <winstring.h>

#include <string>
#include <utility>

// Owners for the Windows Runtime's own handles: an HSTRING, and the thread's
// initialisation of the Runtime.

// One HSTRING, deleted when the owner goes. A null HSTRING is the empty string.
class HString
{
public:
    HString() noexcept = default;
    HString(HString&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}
    HString& operator=(HString&& other) noexcept
    {
        std::swap(string_, other.string_);
        return *this;
    }
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    ~HString() { ::WindowsDeleteString(string_); }

    // A copy of the text; Result() tells whether it could be made.
    static HString Make(const std::wstring& text, HRESULT* result = nullptr) noexcept
    {
        HString made;
        const HRESULT created = ::WindowsCreateString(text.c_str(), static_cast<UINT32>(text.size()), &made.string_);
        if (result)
            *result = created;
        return made;
    }

    HSTRING Get() const noexcept { return string_; }
    // For out-parameters that hand over a string.
    HSTRING* Put() noexcept
    {
        ::WindowsDeleteString(std::exchange(string_, nullptr));
        return &string_;
    }

    std::wstring Text() const
    {
        UINT32 length = 0;
        const wchar_t* buffer = ::WindowsGetStringRawBuffer(string_, &length);
        return std::wstring(buffer, length);
    }

private:
    HSTRING string_ = nullptr;
};

// The calling thread in the Runtime's multithreaded apartment, left when the owner
// goes: the package manager completes its operations on threads of its own, which a
// waiting thread of the same apartment need not pump messages for.
class RuntimeApartment
{
public:
    RuntimeApartment() noexcept : result_(::RoInitialize(RO_INIT_MULTITHREADED)) {}
    ~RuntimeApartment()
    {
        if (SUCCEEDED(result_))
            ::RoUninitialize();
    }
    RuntimeApartment(const RuntimeApartment&) = delete;
    RuntimeApartment& operator=(const RuntimeApartment&) = delete;

    HRESULT Result() const noexcept { return result_; }

private:
    HRESULT result_;
};
