#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "xml/ComPtr.h"

// The built LVShellExt.dll, loaded by path and driven through its exports as COM
// drives it for the shell.
class ServerModule
{
public:
    explicit ServerModule(const std::wstring& path);
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    bool Loaded() const { return module_ != nullptr; }

    // A new handler object, the way CoCreateInstance makes one: the class object is
    // asked for, creates the instance and is released again.
    HRESULT NewHandler(ComPtr<IShellExtInit>& handler) const;
    HRESULT CanUnloadNow() const;

private:
    using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();

    HMODULE module_;
    GetClassObjectFunction getClassObject_ = nullptr;
    CanUnloadNowFunction canUnloadNow_ = nullptr;
};

// The DLL beside the folder of the running program, where the build puts it.
std::wstring BuiltServerPath();
