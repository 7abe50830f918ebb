#include "win/FileVersion.h"

#include <memory>
#include <new>

#include "win/SystemFunction.h"

namespace
{
constexpr wchar_t kVersionLibrary[] = L"version.dll";
}

bool ReadFileVersion(const wchar_t* path, VS_FIXEDFILEINFO& version) noexcept
{
    const SystemFunction<decltype(::GetFileVersionInfoSizeW)> infoSize(kVersionLibrary, "GetFileVersionInfoSizeW");
    const SystemFunction<decltype(::GetFileVersionInfoW)> info(kVersionLibrary, "GetFileVersionInfoW");
    const SystemFunction<decltype(::VerQueryValueW)> queryValue(kVersionLibrary, "VerQueryValueW");
    if (!infoSize || !info || !queryValue)
        return false;

    DWORD handle = 0;
    const DWORD size = infoSize(path, &handle);
    if (size == 0)
        return false;
    // Without memory for the block there is simply no version to tell.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block || !info(path, handle, size, block.get()))
        return false;

    void* value = nullptr;
    UINT valueLength = 0;
    if (!queryValue(block.get(), L"\\", &value, &valueLength) || !value || valueLength < sizeof(VS_FIXEDFILEINFO))
        return false;
    version = *static_cast<const VS_FIXEDFILEINFO*>(value);
    return true;
}
