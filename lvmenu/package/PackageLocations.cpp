#include "PackageLocations.h"

#include "shellhost/ServerDll.h"
#include "win/FullPath.h"

std::wstring SparsePackageFileName()
{
    return L"Lorvane.msix";
}

PackageLocations PackageLocationsIn(std::wstring folder)
{
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return {folder + L"\\" + SparsePackageFileName(), folder};
}

PackageLocations DefaultPackageLocations()
{
    // ProgramDirectory ends in a backslash: the folder above is the installation.
    return PackageLocationsIn(FullPath(ProgramDirectory() + L".."));
}
