#pragma once

#include <string>
#include <string_view>

// What the registration needs of a sparse package's AppxManifest.xml, read from the
// .msix itself so that any package file names its own identity.
struct PackageManifest
{
    std::wstring name;      // Identity Name
    std::wstring publisher; // Identity Publisher: the signing certificate's subject
    std::wstring version;   // Identity Version, "2.1.0.0"
    std::wstring dllPath;   // the COM class's Path, inside the external location
    std::wstring familyName; // derived from name and publisher, as Windows derives it
};

// Reads the manifest of the package file; on failure `problem` says what is wrong
// with the file ("is not a zip archive", ...). COM must be initialised.
bool ReadPackageManifest(const std::wstring& packagePath, PackageManifest& manifest, std::wstring& problem);

// The manifest's DLL as a path inside the folder.
std::wstring DllInFolder(const std::wstring& folder, const PackageManifest& manifest);

// Whether a path relative to a folder names something inside it, whatever the folder:
// no drive, root, UNC or device path, and no ".." segment, with either slash.
bool StaysInFolder(std::wstring_view path);
