// What the built DLL and lvmenu make the loader load, read from their image files. The
// loader looks for an imported DLL in the image's own folder first (COM loads the server
// with its folder first too), unless the DLL is a KnownDLL, which always comes from
// System32, or the image's load configuration has DependentLoadFlags search System32
// alone: a DLL of any other name put beside lvmenu or the server would run in its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "shellhost/ServerDll.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
// The KnownDLLs that the images may import, and ntdll, which is always loaded already.
constexpr const wchar_t* kKnownDlls[] = {
    L"advapi32.dll", L"combase.dll",  L"comdlg32.dll", L"gdi32.dll",   L"imm32.dll",   L"kernel32.dll", L"msvcrt.dll",
    L"ntdll.dll",    L"ole32.dll",    L"oleaut32.dll", L"psapi.dll",   L"rpcrt4.dll",  L"sechost.dll",  L"setupapi.dll",
    L"shcore.dll",   L"shell32.dll",  L"shlwapi.dll",  L"user32.dll",  L"ws2_32.dll",
};

bool IsKnownDll(const std::wstring& name)
{
    for (const wchar_t* known : kKnownDlls)
    {
        if (EqualsIgnoringAsciiCase(name, known))
            return true;
    }
    return false;
}

struct ImageImports
{
    bool read = false;
    std::vector<std::wstring> dlls;    // of the import table and the delay-load table
    WORD dependentLoadFlags = 0;       // the load configuration's; none, 0
};

// The image as the loader maps it, without running it: every table at its address.
ImageImports ReadImports(const std::wstring& path)
{
    ImageImports imports;
    const LibraryHandle image(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!image)
        return imports;
    // The handle of a module mapped as a resource has its low bits set.
    const BYTE* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(image.Get()) & ~ULONG_PTR(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
        return imports;
    const IMAGE_DATA_DIRECTORY* directories = nt->OptionalHeader.DataDirectory;

    const IMAGE_DATA_DIRECTORY& imported = directories[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imported.VirtualAddress)
    {
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imported.VirtualAddress);
             entry->Name; ++entry)
            imports.dlls.push_back(FromUtf8(reinterpret_cast<const char*>(base + entry->Name)));
    }
    const IMAGE_DATA_DIRECTORY& delayed = directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (delayed.VirtualAddress)
    {
        for (auto* entry = reinterpret_cast<const IMAGE_DELAYLOAD_DESCRIPTOR*>(base + delayed.VirtualAddress);
             entry->DllNameRVA; ++entry)
            imports.dlls.push_back(FromUtf8(reinterpret_cast<const char*>(base + entry->DllNameRVA)));
    }
    // DependentLoadFlags is the field that mingw-w64's header still calls Reserved1.
    const IMAGE_DATA_DIRECTORY& configuration = directories[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    constexpr DWORD kFlagsEnd = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) + sizeof(WORD);
    if (configuration.VirtualAddress)
    {
        const auto* loadConfiguration =
            reinterpret_cast<const IMAGE_LOAD_CONFIG_DIRECTORY*>(base + configuration.VirtualAddress);
        if (loadConfiguration->Size >= kFlagsEnd)
            imports.dependentLoadFlags = loadConfiguration->Reserved1;
    }
    imports.read = true;
    return imports;
}

TEST(Imports, AreKnownDllsUnlessTheLoadConfigurationSearchesSystem32Alone)
{
    for (const std::wstring& path : {BuiltServerPath(), ProgramDirectory() + L"lvmenu.exe", ProgramDirectory() + L"lvpackage.exe"})
    {
        SCOPED_TRACE(ToUtf8(path));
        const ImageImports imports = ReadImports(path);
        ASSERT_TRUE(imports.read);
        // The reader found the table: every image imports kernel32.
        bool importsKernel32 = false;
        for (const std::wstring& dll : imports.dlls)
            importsKernel32 = importsKernel32 || EqualsIgnoringAsciiCase(dll, L"kernel32.dll");
        EXPECT_TRUE(importsKernel32);

        const bool system32Alone = (imports.dependentLoadFlags & LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
        for (const std::wstring& dll : imports.dlls)
            EXPECT_TRUE(system32Alone || IsKnownDll(dll)) << ToUtf8(dll) << " is no KnownDLL";
    }
}
}
