#pragma once

#include <unknwn.h>

#include <utility>

// Owning interface pointer: one reference, released when the owner goes.
template <class T>
class ComPtr
{
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Takes one more reference on an interface somebody else owns.
    explicit ComPtr(T* p) noexcept : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.p_) {}
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    void Reset() noexcept
    {
        if (T* old = std::exchange(p_, nullptr))
            old->Release();
    }

    // For out-parameters that hand over a reference.
    T** Put() noexcept
    {
        Reset();
        return &p_;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // The same object seen through interface I; null when it does not answer I.
    template <class I>
    ComPtr<I> Query() const noexcept
    {
        ComPtr<I> result;
        if (p_)
            p_->QueryInterface(__uuidof(I), result.PutVoid());
        return result;
    }

private:
    T* p_ = nullptr;
};
