#pragma once

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shtypes.h>

#include <utility>

// Move-only owners for the Win32 handles the extension holds. Each one releases
// exactly one kind of handle in its destructor.
template <class Traits>
class UniqueHandle
{
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

    // Gives up ownership without closing, for handles whose owner changes.
    Handle Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

    void Reset(Handle handle = Traits::Invalid()) noexcept
    {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::Invalid())
            Traits::Close(old);
    }

    // For out-parameters of API calls: closes what is held and hands out the slot.
    Handle* Put() noexcept
    {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Invalid();
};

// The traits of a handle that is null when it holds nothing and that one call releases.
template <class H, auto Release>
struct NullHandleTraits
{
    using Handle = H;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { Release(h); }
};

// A file, which CreateFileW gives as INVALID_HANDLE_VALUE when it failed.
struct FileHandleTraits
{
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

// A directory search, which FindFirstFileW gives as INVALID_HANDLE_VALUE when it failed.
struct FindHandleTraits
{
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::FindClose(h); }
};

using RegKey = UniqueHandle<NullHandleTraits<HKEY, &::RegCloseKey>>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using KernelHandle = UniqueHandle<NullHandleTraits<HANDLE, &::CloseHandle>>;
using BitmapHandle = UniqueHandle<NullHandleTraits<HBITMAP, &::DeleteObject>>;
using MenuHandle = UniqueHandle<NullHandleTraits<HMENU, &::DestroyMenu>>;
// Memory that a system call allocated with LocalAlloc for its caller.
using LocalMemory = UniqueHandle<NullHandleTraits<HLOCAL, &::LocalFree>>;
// A module loaded with LoadLibrary.
using LibraryHandle = UniqueHandle<NullHandleTraits<HMODULE, &::FreeLibrary>>;
// An item id list, and a string, that the shell allocated for its caller with the COM
// task allocator.
using ItemIdList = UniqueHandle<NullHandleTraits<PIDLIST_ABSOLUTE, &::CoTaskMemFree>>;
using CoTaskMemString = UniqueHandle<NullHandleTraits<PWSTR, &::CoTaskMemFree>>;

// Keeps a global memory block locked for the owner's lifetime.
class GlobalLockGuard
{
public:
    explicit GlobalLockGuard(HGLOBAL memory) noexcept
        : memory_(memory), pointer_(::GlobalLock(memory))
    {
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    ~GlobalLockGuard() { ::GlobalUnlock(memory_); }

    void* Get() const noexcept { return pointer_; }

private:
    HGLOBAL memory_;
    void* pointer_;
};

// A storage medium handed out by IDataObject::GetData; released exactly once.
class StorageMedium
{
public:
    StorageMedium() noexcept : medium_{} { medium_.tymed = TYMED_HGLOBAL; }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;
    ~StorageMedium()
    {
        if (filled_)
            ::ReleaseStgMedium(&medium_);
    }

    // The medium to pass to GetData; call MarkFilled once GetData succeeded.
    STGMEDIUM* Put() noexcept { return &medium_; }
    void MarkFilled() noexcept { filled_ = true; }
    HGLOBAL Global() const noexcept { return medium_.hGlobal; }

private:
    STGMEDIUM medium_;
    bool filled_ = false;
};
