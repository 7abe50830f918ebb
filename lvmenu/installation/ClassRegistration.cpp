#include "installation/ClassRegistration.h"

#include <objbase.h>


namespace
{
// The default value of the class's InprocServer32 key (RRF_RT_REG_SZ takes an
// expandable string too, expanded); empty when absent.
std::wstring RegisteredServer(HKEY root, const std::wstring& classesKey, REFCLSID clsid)
{
    wchar_t path[MAX_PATH * 2] = {};
    DWORD bytes = sizeof(path) - sizeof(wchar_t);
    if (::RegGetValueW(root, ServerKeyPath(classesKey, clsid).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes) !=
        ERROR_SUCCESS)
        return {};
    return path;
}
}

std::wstring ClassText(REFCLSID clsid)
{
    wchar_t text[40] = {};
    ::StringFromGUID2(clsid, text, 40);
    return text;
}

std::wstring ServerKeyPath(const std::wstring& classesKey, REFCLSID clsid)
{
    return classesKey + L"CLSID\\" + ClassText(clsid) + L"\\InprocServer32";
}

ClassRegistration ReadClassRegistration(REFCLSID clsid)
{
    return {RegisteredServer(HKEY_CURRENT_USER, kClassesKey, clsid),
            RegisteredServer(HKEY_LOCAL_MACHINE, kClassesKey, clsid), RegisteredServer(HKEY_CLASSES_ROOT, L"", clsid)};
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}
