// The Windows 11 package's manifest, read with the DOM, against the built DLL: the
// class it declares is the DLL's Explorer command, and it enters that class for
// files, folders and drives.
#include <windows.h>
#include <oleauto.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Guids.h"
#include "support/CaseBuilder.h"
#include "support/Server.h"
#include "win/ComPtr.h"
#include "win/ThisModule.h"
#include "xml/XmlDocument.h"

namespace
{
// The stem of every schema of the package manifest.
constexpr wchar_t kManifestNamespace[] = L"http://schemas.microsoft.com/appx/manifest/";

// One element's name and the one attribute of it that a case reads.
struct ManifestElement
{
    ComPtr<IXMLDOMElement> element;
    std::wstring Attribute(const wchar_t* name) const
    {
        const ComPtr<IXMLDOMAttribute> attribute = AttributeNode(element.Get(), name);
        return attribute ? NodeValue(attribute.Get()).c_str() : L"";
    }
    std::wstring NamespaceUri() const
    {
        BSTR uri = nullptr;
        element->get_namespaceURI(&uri);
        const std::wstring text = uri ? uri : L"";
        ::SysFreeString(uri);
        return text;
    }
};

void Collect(IXMLDOMNode* node, const wchar_t* name, std::vector<ManifestElement>& found)
{
    if (ComPtr<IXMLDOMElement> element = AsElement(node))
    {
        if (!name || NodeName(node) == name)
            found.push_back({element});
    }
    for (ComPtr<IXMLDOMNode> child = FirstChild(node); child; child = NextSibling(child.Get()))
        Collect(child.Get(), name, found);
}

class PackageManifest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CreateXmlDocument(document_)));
        SetAsync(document_.Get(), false);
        ASSERT_TRUE(LoadXmlFile(document_.Get(), LV_WINDOWS11_MANIFEST)) << "the manifest is not well formed";
        root_ = DocumentElement(document_.Get());
        ASSERT_TRUE(root_);
    }

    // Every element of that qualified name (every element for null), in document
    // order. Walked by hand: Wine's lookup by tag name finds no element of a namespace.
    std::vector<ManifestElement> Elements(const wchar_t* name) const
    {
        std::vector<ManifestElement> found;
        Collect(root_.Get(), name, found);
        return found;
    }

    // The class the manifest's COM server declares, from its Id without braces.
    CLSID DeclaredClass() const
    {
        CLSID clsid = GUID_NULL;
        const std::vector<ManifestElement> classes = Elements(L"com:Class");
        EXPECT_EQ(1u, classes.size());
        if (!classes.empty())
        {
            EXPECT_EQ(S_OK, ::CLSIDFromString((L"{" + classes[0].Attribute(L"Id") + L"}").c_str(), &clsid));
        }
        return clsid;
    }

    ComPtr<IXMLDOMDocument2> document_;
    ComPtr<IXMLDOMElement> root_;
};

TEST_F(PackageManifest, DeclaresTheDllsExplorerCommandAsItsComServer)
{
    const CLSID declared = DeclaredClass();
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, Server().GetClassObject(declared, IID_IClassFactory, factory.PutVoid()));
    ComPtr<IExplorerCommand> command;
    EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IExplorerCommand, command.PutVoid()));

    const std::vector<ManifestElement> classes = Elements(L"com:Class");
    ASSERT_EQ(1u, classes.size());
    // The 64-bit DLL, in its folder below the installation folder.
    std::wstring server;
    ASSERT_EQ(S_OK, ModulePath(Server().Handle(), server));
    EXPECT_EQ(L"x64\\" + server.substr(server.rfind(L'\\') + 1), classes[0].Attribute(L"Path"));
    EXPECT_EQ(L"STA", classes[0].Attribute(L"ThreadingModel"));
    EXPECT_EQ(1u, Elements(L"com:SurrogateServer").size());
}

TEST_F(PackageManifest, EntersTheClassForFilesFoldersAndDrivesOnce)
{
    // The elements that enter the class for some item types, and those types.
    struct Case : CaseBuilder<Case>
    {
        explicit Case(const wchar_t* itemType) : itemType(itemType) {}
        Case& Verb(const wchar_t* value) { return Set(&Case::verb, value); }
        Case& Types(std::vector<std::wstring> value) { return Set(&Case::types, std::move(value)); }

        const wchar_t* itemType;
        const wchar_t* verb = L"";
        std::vector<std::wstring> types;
    };
    const Case cases[] = {
        Case(L"desktop5:ItemType").Verb(L"desktop5:Verb").Types({L"*", L"Directory"}),
        Case(L"desktop10:ItemType").Verb(L"desktop10:Verb").Types({L"Drive"}),
    };
    wchar_t declared[40] = {};
    ::StringFromGUID2(DeclaredClass(), declared, 40);
    const std::wstring clsid = std::wstring(declared).substr(1, 36);
    for (const Case& c : cases)
    {
        std::vector<std::wstring> types;
        for (const ManifestElement& itemType : Elements(c.itemType))
            types.push_back(itemType.Attribute(L"Type"));
        EXPECT_EQ(c.types, types);
        const std::vector<ManifestElement> verbs = Elements(c.verb);
        ASSERT_EQ(c.types.size(), verbs.size());
        for (const ManifestElement& verb : verbs)
            EXPECT_EQ(CSTR_EQUAL, ::CompareStringOrdinal(clsid.c_str(), -1, verb.Attribute(L"Clsid").c_str(), -1, TRUE))
                << "a verb names " << verb.Attribute(L"Clsid");
    }
    const std::vector<ManifestElement> extensions = Elements(L"desktop4:Extension");
    ASSERT_EQ(1u, extensions.size());
    EXPECT_EQ(L"windows.fileExplorerContextMenus", extensions[0].Attribute(L"Category"));
    EXPECT_EQ(1u, Elements(L"desktop4:FileExplorerContextMenus").size());
}

// A prefix that Windows does not know makes the package invalid unless it is listed
// as ignorable; the extensions' prefixes are of schemas newer than the foundation's.
TEST_F(PackageManifest, EveryPrefixIsOfTheManifestSchemasAndIgnorable)
{
    const std::wstring ignorable = L" " + ManifestElement{root_}.Attribute(L"IgnorableNamespaces") + L" ";
    std::vector<std::wstring> prefixes;
    for (const ManifestElement& element : Elements(nullptr))
    {
        const std::wstring name = NodeName(element.element.Get()).c_str();
        SCOPED_TRACE(name);
        EXPECT_EQ(0u, element.NamespaceUri().find(kManifestNamespace));
        const size_t colon = name.find(L':');
        if (colon == std::wstring::npos)
            continue;
        const std::wstring prefix = name.substr(0, colon);
        EXPECT_NE(std::wstring::npos, ignorable.find(L" " + prefix + L" "));
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
            prefixes.push_back(prefix);
    }
    EXPECT_EQ(7u, prefixes.size()) << "uap, uap10, rescap, desktop4, desktop5, desktop10 and com";
    EXPECT_EQ(std::wstring(kManifestNamespace) + L"foundation/windows10", ManifestElement{root_}.NamespaceUri());
}

// A host that knows only the DLL: it reads the classes from the DLL's type library
// and asks each for an Explorer command. One answers, the one the manifest names.
TEST_F(PackageManifest, TheOneExplorerCommandInTheDllsClassTableIsTheManifests)
{
    ComPtr<ITypeLib> library;
    ASSERT_EQ(S_OK, ::LoadTypeLibEx(BuiltServerPath().c_str(), REGKIND_NONE, library.Put()));
    std::vector<CLSID> answering;
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index)
    {
        TYPEKIND kind = TKIND_MAX;
        ComPtr<ITypeInfo> info;
        TYPEATTR* attributes = nullptr;
        if (FAILED(library->GetTypeInfoType(index, &kind)) || kind != TKIND_COCLASS ||
            FAILED(library->GetTypeInfo(index, info.Put())) || FAILED(info->GetTypeAttr(&attributes)))
            continue;
        const CLSID clsid = attributes->guid;
        info->ReleaseTypeAttr(attributes);

        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, Server().GetClassObject(clsid, IID_IClassFactory, factory.PutVoid()));
        ComPtr<IExplorerCommand> command;
        if (SUCCEEDED(factory->CreateInstance(nullptr, IID_IExplorerCommand, command.PutVoid())))
            answering.push_back(clsid);
    }
    ASSERT_EQ(1u, answering.size());
    EXPECT_TRUE(::IsEqualCLSID(DeclaredClass(), answering[0]));
}
}
