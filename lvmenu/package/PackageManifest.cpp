/*
 * Reads the identity and the DLL path of an .msix package straight from its file, without asking
 * Windows to install or register it. ReadPackageManifest loads the whole file, unpacks the
 * manifest from the zip, parses it with MSXML and derives the family name from name and publisher.
 * Each step reports failure through a problem text, a clause that a caller puts after the
 * package's path. COM must be initialised on the calling thread, as the parser is a COM object.
 */
#include "PackageManifest.h"

#include <windows.h>
#include <shlwapi.h>

#include "PackageFamilyName.h"
#include "ResultText.h"
#include "ZipEntry.h"
#include "win/ComError.h"
#include "win/ComPtr.h"
#include "win/Win32Handles.h"
#include "xml/XmlDocument.h"

namespace
{
constexpr char kManifestPart[] = "AppxManifest.xml";
// A sparse package holds a manifest and a few logos; anything larger is no such package.
constexpr DWORD kLargestPackage = 64 * 1024 * 1024;
// Limits the unpacked size, which a small compressed entry can far exceed.
constexpr size_t kLargestManifest = 4 * 1024 * 1024;
// The prefixes m and com belong to the queries below. A manifest may use other prefixes, as XPath
// compares the namespace URIs.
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
    // The size is at most 64 MiB here, so neither this cast nor the DWORD cast below loses
    // anything.
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and succeeds; the zip reader then finds no archive in it.
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    {
        problem = L"cannot be read";
        return false;
    }
    return true;
}

// Called only when the entry was not read. The default also covers a manifest above
// kLargestManifest, which ReadZipEntry reports as damaged.
std::wstring ZipProblem(ZipRead read)
{
    switch (read)
    {
    case ZipRead::NoSuchEntry:
        return L"holds no AppxManifest.xml";
    case ZipRead::NotAZip:
        return L"is not a zip archive, as an .msix package is";
    case ZipRead::Unsupported:
        return L"holds its AppxManifest.xml compressed in a way other than deflate";
    default:
        return L"holds an AppxManifest.xml that is damaged or cannot be inflated";
    }
}

// The bytes as the document's source, in a stream: MSXML reads the encoding that its
// XML declaration names, and nothing outside the manifest.
bool LoadBytes(IXMLDOMDocument2* document, const std::string& bytes)
{
    ComPtr<IStream> stream;
    *stream.Put() = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    return stream && LoadXmlStream(document, stream.Get());
}

// A node that is absent gives an empty string, so the caller decides which values are required.
std::wstring SelectedText(IXMLDOMDocument2* document, const wchar_t* query)
{
    const ComPtr<IXMLDOMNode> node = SelectSingleNode(document, query);
    return node ? NodeText(node.Get()).c_str() : L"";
}

// The document is created with an HRESULT, while its settings throw ComError; both kinds of
// failure become false here. Loading is made synchronous so that the queries find a complete
// document.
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

// On failure the manifest may be partly filled, so use it only after true.
bool ReadPackageManifest(const std::wstring& packagePath, PackageManifest& manifest, std::wstring& problem)
{
    std::string package;
    if (!ReadWholeFile(packagePath, package, problem))
        return false;
    std::string xml;
    const ZipRead read = ReadZipEntry(package, kManifestPart, kLargestManifest, xml);
    if (read != ZipRead::Found)
    {
        problem = ZipProblem(read);
        return false;
    }

    ComPtr<IXMLDOMDocument2> document;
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
        // Takes the first com:Class in document order, wherever it stands. A missing path or
        // version is no failure here and stays empty; only name and publisher are required below,
        // because the family name is made of them.
        manifest.dllPath = SelectedText(document.Get(), L"//com:Class/@Path");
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
    manifest.familyName = PackageFamilyName(manifest.name, manifest.publisher);
    if (manifest.familyName.empty())
    {
        problem = L"cannot be named: SHA-256 is not available";
        return false;
    }
    return true;
}
