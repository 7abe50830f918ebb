#include "PackageLocations.h"

#include "win/FullPath.h"
#include "win/ThisModule.h"
#include "win/WholePath.h"

namespace
{
// The name the x64 MSI installs the release's Lorvane-<version>.msix under, so that an
// upgrade replaces it.
constexpr wchar_t kSparsePackageFileName[] = L"Lorvane.msix";
}

PackageLocations PackageLocationsIn(std::wstring folder)
{
    // A drive's root keeps its backslash (D:\).
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return {JoinedPath(folder, kSparsePackageFileName), folder};
}

PackageLocations DefaultPackageLocations()
{
    // ProgramFolder ends in a backslash: the folder above is the installation.
    return PackageLocationsIn(FullPath(ProgramFolder() + L".."));
}

std::wstring ProgramFolder()
{
    std::wstring path;
    if (FAILED(ModulePath(nullptr, path)))
        return {};
    return path.substr(0, path.find_last_of(L'\\') + 1);
}
