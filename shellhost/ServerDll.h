#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

#include "win/Win32Handles.h"

// Folder of the running program, with a trailing backslash.
std::wstring ProgramDirectory();

// The built LVShellExt.dll: one folder above lvmenu, the test programs and the benchmark.
std::wstring BuiltServerPath();

// A server DLL loaded by path and driven through its exports, as COM does for an
// in-process server.
class ServerDll
{
public:
    explicit ServerDll(const std::wstring& path);
    ServerDll(const ServerDll&) = delete;
    ServerDll& operator=(const ServerDll&) = delete;

    HMODULE Handle() const noexcept { return module_.Get(); }
    bool Loaded() const noexcept { return static_cast<bool>(module_); }
    // What LoadLibrary gave: S_OK, or why the DLL did not load.
    HRESULT LoadResult() const noexcept { return loadResult_; }

    // An export, to be cast to its own function type; null when there is none.
    void* Export(const char* name) const noexcept;
    bool ExportsClassObjects() const noexcept { return getClassObject_ != nullptr; }

    // DllGetClassObject and DllCanUnloadNow; E_UNEXPECTED without the export.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** result) const noexcept;
    HRESULT CanUnloadNow() const noexcept;

private:
    using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();

    LibraryHandle module_;
    HRESULT loadResult_;
    GetClassObjectFunction getClassObject_;
    CanUnloadNowFunction canUnloadNow_;
};

// A new object of the class from this server, made the way CoCreateInstance makes one:
// the class object is asked for, creates the instance and is released again. On
// failure `failedCall`, when given, names the call that failed.
HRESULT CreateFromServer(const ServerDll& server, REFCLSID clsid, REFIID iid, void** result,
                         const wchar_t** failedCall = nullptr) noexcept;
