// The type library the DLL carries, read back as a tool reads it.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include "Guids.h"
#include "support/Server.h"
#include "win/ComPtr.h"

namespace
{
struct Documentation
{
    std::wstring name;
    std::wstring help;
};

// The name and help string of the library itself (MEMBERID_NIL, which is -1) or of a type.
template <class Described>
Documentation Describe(Described* described)
{
    BSTR name = nullptr;
    BSTR help = nullptr;
    EXPECT_EQ(S_OK, described->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr));
    Documentation result{name ? name : L"", help ? help : L""};
    ::SysFreeString(name);
    ::SysFreeString(help);
    return result;
}

struct TypeAttributes
{
    TYPEKIND kind;
    GUID guid;
    WORD functions;
    WORD interfaces;
};

TypeAttributes Attributes(ITypeInfo* info)
{
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(S_OK, info->GetTypeAttr(&attributes));
    if (!attributes)
        return {};
    const TypeAttributes result{attributes->typekind, attributes->guid, attributes->cFuncs, attributes->cImplTypes};
    info->ReleaseTypeAttr(attributes);
    return result;
}

// The type a type info implements or derives from, by index.
ComPtr<ITypeInfo> ImplementedType(ITypeInfo* info, UINT index)
{
    HREFTYPE reference = 0;
    EXPECT_EQ(S_OK, info->GetRefTypeOfImplType(index, &reference));
    ComPtr<ITypeInfo> implemented;
    EXPECT_EQ(S_OK, info->GetRefTypeInfo(reference, implemented.Put()));
    return implemented;
}

TEST(TypeLibrary, DescribesTheLibraryTheClassesAndTheInterface)
{
    ComPtr<ITypeLib> library;
    ASSERT_EQ(S_OK, ::LoadTypeLibEx(BuiltServerPath().c_str(), REGKIND_NONE, library.Put()));

    TLIBATTR* libraryAttributes = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&libraryAttributes));
    EXPECT_TRUE(::IsEqualGUID(LIBID_LVShellExtLib, libraryAttributes->guid));
    EXPECT_EQ(1, libraryAttributes->wMajorVerNum);
    EXPECT_EQ(0, libraryAttributes->wMinorVerNum);
    // Compiled for the DLL's own architecture.
    EXPECT_EQ(sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32, libraryAttributes->syskind);
    library->ReleaseTLibAttr(libraryAttributes);

    const Documentation libraryText = Describe(library.Get());
    EXPECT_EQ(L"LVShellExtLib", libraryText.name);
    EXPECT_EQ(L"LVShellExt 1.0 Type Library", libraryText.help);
    EXPECT_EQ(3u, library->GetTypeInfoCount());

    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_LorvaneContextHandler, coclass.Put()));
    const TypeAttributes coclassAttributes = Attributes(coclass.Get());
    EXPECT_EQ(TKIND_COCLASS, coclassAttributes.kind);
    const Documentation coclassText = Describe(coclass.Get());
    EXPECT_EQ(L"LorvaneContextHandler", coclassText.name);
    EXPECT_EQ(L"Lorvane ContextMenu Handler", coclassText.help);

    ComPtr<ITypeInfo> interfaceInfo;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(IID_ILorvaneContextHandler, interfaceInfo.Put()));
    const TypeAttributes interfaceAttributes = Attributes(interfaceInfo.Get());
    EXPECT_EQ(TKIND_INTERFACE, interfaceAttributes.kind);
    EXPECT_EQ(0, interfaceAttributes.functions);
    ASSERT_EQ(1, interfaceAttributes.interfaces);
    EXPECT_TRUE(::IsEqualGUID(IID_IUnknown, Attributes(ImplementedType(interfaceInfo.Get(), 0).Get()).guid));
    const Documentation interfaceText = Describe(interfaceInfo.Get());
    EXPECT_EQ(L"ILorvaneContextHandler", interfaceText.name);
    EXPECT_EQ(L"ILorvaneContextHandler Interface", interfaceText.help);

    ASSERT_EQ(1, coclassAttributes.interfaces);
    EXPECT_TRUE(::IsEqualGUID(IID_ILorvaneContextHandler, Attributes(ImplementedType(coclass.Get(), 0).Get()).guid));

    // The Explorer command's interfaces are the shell's own, which the library leaves out.
    ComPtr<ITypeInfo> command;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_LorvaneExplorerCommand, command.Put()));
    const TypeAttributes commandAttributes = Attributes(command.Get());
    EXPECT_EQ(TKIND_COCLASS, commandAttributes.kind);
    EXPECT_EQ(0, commandAttributes.interfaces);
    const Documentation commandText = Describe(command.Get());
    EXPECT_EQ(L"LorvaneExplorerCommand", commandText.name);
    EXPECT_EQ(L"Lorvane Windows 11 Explorer Command", commandText.help);
}
}
