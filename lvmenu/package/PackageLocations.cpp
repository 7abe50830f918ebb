#include "PackageLocations.h"

#include "shellhost/ServerDll.h"
#include "win/FullPath.h"

std::wstring SparsePackageFileName()
{
    return L"Lorvane.msix";
}

PackageLocations PackageLocationsIn(std::wstring folder)
{
    // A drive's root keeps its backslash (D:\), and the package joins it without a second.
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    const wchar_t* separator = !folder.empty() && folder.back() == L'\\' ? L"" : L"\\";
    return {folder + separator + SparsePackageFileName(), folder};
}

PackageLocations DefaultPackageLocations()
{
    // ProgramDirectory ends in a backslash: the folder above is the installation.
    return PackageLocationsIn(FullPath(ProgramDirectory() + L".."));
}
