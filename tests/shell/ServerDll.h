#pragma once

#include <windows.h>

#include <string>

// Folder of the running program, with a trailing backslash.
std::wstring TestProgramDirectory();

// The built LVShellExt.dll: one folder above the test programs and the benchmark.
std::wstring ServerDllPath();

// The real DLL, loaded by path and driven through its exports, as the shell does.
class ServerDll
{
public:
    explicit ServerDll(const std::wstring& path);
    ~ServerDll();
    ServerDll(const ServerDll&) = delete;
    ServerDll& operator=(const ServerDll&) = delete;

    HMODULE Handle() const { return module_; }
    bool Loaded() const { return module_ != nullptr; }
    // The error LoadLibrary gave when the DLL did not load.
    DWORD LoadError() const { return loadError_; }

    // An export, to be cast to its own function type.
    void* Export(const char* name) const;

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** result) const;
    HRESULT CanUnloadNow() const;

private:
    using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();

    HMODULE module_;
    DWORD loadError_;
    GetClassObjectFunction getClassObject_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
};
