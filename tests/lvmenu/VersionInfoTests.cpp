// The version information Windows shows for lvmenu.exe in Properties, Details, read
// through Windows' own version API as Explorer reads it, beside the DLL's: the same
// version, maker, product and notice, and lvmenu's own description and file name.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "lvmenu/LvmenuRun.h"
#include "shellhost/ServerDll.h"

namespace
{
// Compares two version resources, lvmenu.exe's and the DLL's, each read into a VersionResource by
// ReadVersionResource. That function fills block and fixed together or leaves both at their
// defaults, so an empty block is the one sign of failure, and the test asserts on it before it
// compares anything. The numeric versions are compared first, then the named strings through
// String, each against the DLL's value or a text of lvmenu's own.
struct VersionResource
{
    std::vector<BYTE> block; // empty: the file has none
    VS_FIXEDFILEINFO fixed = {};

    // Looks only in the 040904B0 string table, so a string stored under another translation reads
    // as "(none)". The pointer found points into block, and the return copies the text out up to
    // its null.
    std::wstring String(const wchar_t* name) const
    {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (block.empty() || !::VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
            return L"(none)";
        return static_cast<const wchar_t*>(value);
    }
};

VersionResource ReadVersionResource(const std::wstring& path)
{
    VersionResource resource;
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return resource;
    resource.block.resize(size);
    void* fixed = nullptr;
    UINT length = 0;
    // The length is checked before the structure is copied, since a shorter value would be read
    // past its end.
    if (!::GetFileVersionInfoW(path.c_str(), handle, size, resource.block.data()) ||
        !::VerQueryValueW(resource.block.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO))
    {
        resource.block.clear();
        return resource;
    }
    resource.fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    return resource;
}

struct StringCase
{
    const wchar_t* name;
    std::wstring expected; // empty: the DLL's own value
};

// A value of lvmenu's version resource that is the DLL's, or lvmenu's own.
StringCase AsTheDlls(const wchar_t* name)
{
    return {name, L""};
}

StringCase Own(const wchar_t* name, std::wstring value)
{
    return {name, std::move(value)};
}

TEST(LvmenuVersionInfo, PropertiesShowTheProductsVersionBesideTheDlls)
{
    const VersionResource lvmenu = ReadVersionResource(ProgramDirectory() + L"lvmenu.exe");
    const VersionResource dll = ReadVersionResource(ServerDllFullPath());
    ASSERT_FALSE(lvmenu.block.empty()) << "lvmenu.exe has no version resource";
    ASSERT_FALSE(dll.block.empty());

    // MAKELONG takes the low word first: version 1.2.3 gives 0x00010002 here and 0x00030000 below,
    // where the fourth part is 0.
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(LV_VERSION_MINOR, LV_VERSION_MAJOR)), lvmenu.fixed.dwFileVersionMS);
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, LV_VERSION_PATCH)), lvmenu.fixed.dwFileVersionLS);
    EXPECT_EQ(dll.fixed.dwProductVersionMS, lvmenu.fixed.dwProductVersionMS);
    EXPECT_EQ(dll.fixed.dwProductVersionLS, lvmenu.fixed.dwProductVersionLS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), lvmenu.fixed.dwFileType);

    const StringCase cases[] = {
        AsTheDlls(L"CompanyName"),
        AsTheDlls(L"ProductName"),
        AsTheDlls(L"FileVersion"),
        AsTheDlls(L"ProductVersion"),
        AsTheDlls(L"LegalCopyright"),
        Own(L"FileDescription", L"Lorvane Dynamic Shell Menu console tool"),
        Own(L"InternalName", L"lvmenu"),
        Own(L"OriginalFilename", L"lvmenu.exe"),
    };
    for (const StringCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected.empty() ? dll.String(c.name) : c.expected, lvmenu.String(c.name));
    }
    // Checked against the build's macros too, since two files that both lack a string would agree
    // on "(none)". The empty wide literal in front makes the joined literal wide.
    EXPECT_EQ(L"" LV_COMPANY_NAME, lvmenu.String(L"CompanyName"));
    EXPECT_EQ(L"" LV_VERSION_TEXT, lvmenu.String(L"FileVersion"));
}
} // namespace
