/*
 * Loads the DLL by path and calls it through function pointers looked up at construction. The
 * module handle must stay declared before those pointers, because their initialisers call Export,
 * which reads it.
 */
#include "shell/ServerDll.h"

std::wstring TestProgramDirectory()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

std::wstring ServerDllPath()
{
    return TestProgramDirectory() + L"..\\LVShellExt.dll";
}

// The exports are looked up once, so that callers that time a call pay only for it.
ServerDll::ServerDll(const std::wstring& path)
    : module_(::LoadLibraryW(path.c_str())),
      loadError_(module_ ? ERROR_SUCCESS : ::GetLastError()),
      getClassObject_(reinterpret_cast<GetClassObjectFunction>(Export("DllGetClassObject"))),
      canUnloadNow_(reinterpret_cast<CanUnloadNowFunction>(Export("DllCanUnloadNow")))
{
}

ServerDll::~ServerDll()
{
    // Objects from the DLL must be released first, since their code may be unmapped here.
    if (module_)
        ::FreeLibrary(module_);
}

void* ServerDll::Export(const char* name) const
{
    return module_ ? reinterpret_cast<void*>(::GetProcAddress(module_, name)) : nullptr;
}

HRESULT ServerDll::GetClassObject(REFCLSID clsid, REFIID iid, void** result) const
{
    // E_UNEXPECTED covers both a DLL that did not load and a missing export.
    return getClassObject_ ? getClassObject_(clsid, iid, result) : E_UNEXPECTED;
}

HRESULT ServerDll::CanUnloadNow() const
{
    return canUnloadNow_ ? canUnloadNow_() : E_UNEXPECTED;
}
