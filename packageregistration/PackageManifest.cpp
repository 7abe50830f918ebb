#include "PackageManifest.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "PackageFamilyName.h"
#include "ZipEntry.h"
#include "console/ResultText.h"
#include "win/ComError.h"
#include "win/ComPtr.h"
#include "win/Text.h"
#include "win/WholePath.h"
#include "win/Win32Handles.h"
#include "xml/XmlDocument.h"

namespace
{
constexpr char kManifestPart[] = "AppxManifest.xml";
// A sparse package holds a manifest and a few logos; anything larger is no such package.
constexpr DWORD kLargestPackage = 64 * 1024 * 1024;
constexpr size_t kLargestManifest = 4 * 1024 * 1024;
constexpr wchar_t kNamespaces[] = L"xmlns:m='http://schemas.microsoft.com/appx/manifest/foundation/windows10' "
                                  L"xmlns:com='http://schemas.microsoft.com/appx/manifest/com/windows10'";

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& problem)
{
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
    {
        problem = L"cannot be opened";
        return false;
    }
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestPackage)
    {
        problem = L"is too large for a sparse package";
        return false;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    {
        problem = L"cannot be read";
        return false;
    }
    return true;
}

std::wstring ZipProblem(ZipRead read)
{
    const std::wstring manifest = L"holds an AppxManifest.xml ";
    const std::wstring limit = std::to_wstring(kLargestManifest / (1024 * 1024)) + L" MiB";
    switch (read)
    {
    case ZipRead::Read:
        break;
    case ZipRead::NotAZip:
        return L"is not a zip archive, as an .msix package is";
    case ZipRead::NoLocalHeader:
        return manifest + L"without its local header";
    case ZipRead::LocalNameDiffers:
        return manifest + L"whose local header names another part";
    case ZipRead::LocalFieldsDiffer:
        return manifest + L"whose local header gives another method, CRC-32 or size than the directory";
    case ZipRead::TooLarge:
        return manifest + L"larger than " + limit;
    case ZipRead::CompressedTooLarge:
        return manifest + L"whose compressed data is larger than " + limit;
    case ZipRead::DataOutside:
        return manifest + L"whose data runs past the end of the file";
    case ZipRead::Unsupported:
        return L"holds its AppxManifest.xml compressed in a way other than deflate";
    case ZipRead::DamagedData:
        return manifest + L"whose deflate data is damaged";
    case ZipRead::WrongLength:
        return manifest + L"whose data is not as long as its headers say";
    case ZipRead::WrongCrc:
        return manifest + L"whose CRC-32 does not match its contents";
    }
    return L"";
}

// The manifest's bytes, from a package that holds it once and no two parts of one name.
bool ReadManifestPart(std::string_view package, std::string& xml, std::wstring& problem)
{
    std::vector<ZipEntry> entries;
    ZipRead read = ReadZipDirectory(package, entries);
    if (read != ZipRead::Read)
    {
        problem = ZipProblem(read);
        return false;
    }
    std::string_view first;
    std::string_view second;
    if (FindSamePartNames(entries, first, second))
    {
        problem = first == second ? L"holds two parts named " + FromUtf8(first)
                                  : L"holds the parts " + FromUtf8(first) + L" and " + FromUtf8(second) +
                                        L", whose names differ only in letter case";
        return false;
    }
    const auto manifest = std::find_if(entries.begin(), entries.end(),
                                       [](const ZipEntry& entry) { return SamePartName(entry.name, kManifestPart); });
    if (manifest == entries.end())
    {
        problem = L"holds no AppxManifest.xml";
        return false;
    }
    read = ReadZipEntry(package, *manifest, kLargestManifest, xml);
    if (read != ZipRead::Read)
    {
        problem = ZipProblem(read);
        return false;
    }
    return true;
}

// The bytes as the document's source, in a stream: MSXML reads the encoding that its
// XML declaration names, and nothing outside the manifest.
bool LoadBytes(IXMLDOMDocument2* document, const std::string& bytes)
{
    ComPtr<IStream> stream;
    *stream.Put() = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    return stream && LoadXmlStream(document, stream.Get());
}

std::wstring SelectedText(IXMLDOMDocument2* document, const wchar_t* query)
{
    const ComPtr<IXMLDOMNode> node = SelectSingleNode(document, query);
    return node ? NodeText(node.Get()).c_str() : L"";
}

bool PrepareDocument(ComPtr<IXMLDOMDocument2>& document)
{
    if (FAILED(CreateXmlDocument(document)))
        return false;
    try
    {
        SetAsync(document.Get(), false);
        SetSelectionNamespaces(document.Get(), kNamespaces);
        return true;
    }
    catch (const ComError&)
    {
        return false;
    }
}
}

bool ReadPackageManifest(const std::wstring& packagePath, PackageManifest& manifest, std::wstring& problem)
{
    std::string package;
    if (!ReadWholeFile(packagePath, package, problem))
        return false;
    std::string xml;
    if (!ReadManifestPart(package, xml, problem))
        return false;

    ComPtr<IXMLDOMDocument2> document;
    std::vector<std::wstring> classPaths;
    if (!PrepareDocument(document))
    {
        problem = L"cannot be read: MSXML 3.0 is not available";
        return false;
    }
    try
    {
        if (!LoadBytes(document.Get(), xml))
        {
            problem = L"holds an AppxManifest.xml that is not well-formed XML";
            return false;
        }
        manifest.name = SelectedText(document.Get(), L"/m:Package/m:Identity/@Name");
        manifest.publisher = SelectedText(document.Get(), L"/m:Package/m:Identity/@Publisher");
        manifest.version = SelectedText(document.Get(), L"/m:Package/m:Identity/@Version");
        const ComPtr<IXMLDOMNodeList> paths = SelectNodes(document.Get(), L"//com:Class/@Path");
        for (long i = 0; i < ListLength(paths.Get()); ++i)
            classPaths.push_back(NodeText(ListItem(paths.Get(), i).Get()).c_str());
    }
    catch (const ComError& error)
    {
        problem = L"holds an AppxManifest.xml that cannot be read: " + ResultText(error.Error());
        return false;
    }
    if (manifest.name.empty() || manifest.publisher.empty())
    {
        problem = L"has a manifest without an Identity Name and Publisher";
        return false;
    }
    if (classPaths.empty() || classPaths.front().empty())
    {
        problem = L"has a manifest without a COM class Path";
        return false;
    }
    // Every class's, not only the one the registration looks for: Windows loads each from the
    // external location.
    const auto leaving = std::find_if_not(classPaths.begin(), classPaths.end(),
                                          [](const std::wstring& path) { return StaysInFolder(path); });
    if (leaving != classPaths.end())
    {
        problem = L"has a manifest whose COM class Path " + *leaving + L" leaves the external location";
        return false;
    }
    manifest.dllPath = classPaths.front();
    manifest.familyName = PackageFamilyName(manifest.name, manifest.publisher);
    if (manifest.familyName.empty())
    {
        problem = L"cannot be named: SHA-256 is not available";
        return false;
    }
    return true;
}

bool StaysInFolder(std::wstring_view path)
{
    // A colon is a drive's ("C:\", "C:x") or a stream's, and no file name holds one; a
    // leading slash roots the path, and two make it UNC or a device's.
    if (path.empty() || path.find(L':') != std::wstring_view::npos || path.front() == L'\\' || path.front() == L'/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        const std::wstring_view segment = path.substr(start, end - start);
        // No segment of dots and spaces alone but ".": "..", and the spellings that
        // Windows' trimming of trailing dots and spaces can bring to it.
        if (segment != L"." && !segment.empty() && segment.find_first_not_of(L". ") == std::wstring_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::wstring DllInFolder(const std::wstring& folder, const PackageManifest& manifest)
{
    return JoinedPath(folder, manifest.dllPath);
}
