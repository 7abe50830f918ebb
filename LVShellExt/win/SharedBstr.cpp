#include "win/SharedBstr.h"

#include <new>
#include <utility>

#include "win/ComError.h"

SharedBstr::Block* SharedBstr::NewBlock(BSTR owned)
{
    Block* block = new (std::nothrow) Block{owned, 1};
    if (!block)
    {
        ::SysFreeString(owned);
        throw ComError(E_OUTOFMEMORY);
    }
    return block;
}

SharedBstr::SharedBstr(const wchar_t* text) : SharedBstr(text, text ? ::lstrlenW(text) : 0) {}

SharedBstr::SharedBstr(const wchar_t* text, UINT length)
{
    BSTR copy = ::SysAllocStringLen(text, length);
    if (!copy)
        throw ComError(E_OUTOFMEMORY);
    block_ = NewBlock(copy);
}

SharedBstr SharedBstr::Attach(BSTR owned)
{
    return owned ? SharedBstr(NewBlock(owned)) : SharedBstr();
}

SharedBstr::SharedBstr(const SharedBstr& other) noexcept : block_(other.block_)
{
    if (block_)
        ::InterlockedIncrement(&block_->references);
}

SharedBstr::SharedBstr(SharedBstr&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

SharedBstr& SharedBstr::operator=(SharedBstr other) noexcept
{
    std::swap(block_, other.block_);
    return *this;
}

SharedBstr::~SharedBstr()
{
    if (block_ && ::InterlockedDecrement(&block_->references) == 0)
    {
        ::SysFreeString(block_->text);
        delete block_;
    }
}

const wchar_t* SharedBstr::c_str() const noexcept
{
    return block_ && block_->text ? block_->text : L"";
}

BSTR SharedBstr::Get() const noexcept
{
    return block_ ? block_->text : nullptr;
}

UINT SharedBstr::Length() const noexcept
{
    return block_ ? ::SysStringLen(block_->text) : 0;
}

bool operator==(const SharedBstr& a, const SharedBstr& b) noexcept
{
    const UINT length = a.Length();
    if (length != b.Length())
        return false;
    const wchar_t* x = a.c_str();
    const wchar_t* y = b.c_str();
    for (UINT i = 0; i < length; ++i)
    {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

bool operator==(const SharedBstr& a, const wchar_t* b) noexcept
{
    const wchar_t* x = a.c_str();
    const UINT length = a.Length();
    if (!b)
        b = L"";
    for (UINT i = 0; i < length; ++i)
    {
        if (b[i] == L'\0' || b[i] != x[i])
            return false;
    }
    return b[length] == L'\0';
}
