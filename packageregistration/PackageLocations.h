#pragma once

#include <string>

// Where the sparse package and its external location are: by default those of the
// installation the program belongs to, which keeps it in <installation>\x64\ (or x86\)
// and the package beside that folder as Lorvane.msix.
struct PackageLocations
{
    std::wstring package;        // the .msix file
    std::wstring externalFolder; // the folder the manifest's paths are relative to
};

PackageLocations DefaultPackageLocations();

// The folder of the running program, lvpackage's or lvmenu's: <installation>\x64\ (or
// x86\), with a backslash after it; empty when the program's path cannot be had.
std::wstring ProgramFolder();

// The package and external location of the installation in that folder.
PackageLocations PackageLocationsIn(std::wstring folder);
