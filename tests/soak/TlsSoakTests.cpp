// Loads, uses and unloads the real DLL many times over, as Explorer does when it
// frees idle handlers, and counts the process's free TLS indexes around it. Every
// module of a process draws from one pool of indexes: a DLL that takes one on each
// load and never gives it back ends its host once the pool is empty.
//
// LV_SOAK_CYCLES sets the cycles per case; make soak runs the long form.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Guids.h"
#include "support/FakeDom.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ServerDll.h"
#include "support/Sandbox.h"
#include "win/ComPtr.h"
#include "xml/XmlDocument.h"

namespace
{
constexpr wchar_t kServerModule[] = L"LVShellExt.dll";
constexpr unsigned kDefaultCycles = 300;

// Both definitions put a separator at offset 1, which the pick chooses: a whole
// dispatch that starts no process and opens no box.
constexpr UINT kPickedOffset = 1;
constexpr wchar_t kFirstHelp[] = L"Makes smaller copies of the photos";
const std::string kDefinition = "<?xml version='1.0' encoding='utf-8'?>\n<menu>\n"
                                "  <menuItem><name>Resize</name><target>resize</target>"
                                "<help>Makes smaller copies of the photos</help></menuItem>\n"
                                "  <separator/>\n"
                                "  <menuItem><name>Archive</name><target>archive</target></menuItem>\n"
                                "</menu>\n";

unsigned Cycles()
{
    wchar_t text[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"LV_SOAK_CYCLES", text, 16);
    if (length == 0 || length >= 16)
        return kDefaultCycles;
    const unsigned long cycles = std::wcstoul(text, nullptr, 10);
    return cycles > 0 ? static_cast<unsigned>(cycles) : kDefaultCycles;
}

// The indexes TlsAlloc can still hand out in this process: taken until it fails,
// then all given back.
size_t FreeTlsIndexes()
{
    std::vector<DWORD> taken;
    for (DWORD index = ::TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = ::TlsAlloc())
        taken.push_back(index);
    for (const DWORD index : taken)
        ::TlsFree(index);
    return taken.size();
}

bool ServerLoaded()
{
    return ::GetModuleHandleW(kServerModule) != nullptr;
}

void ReportFigures(const char* scenario, unsigned cycles, size_t before, size_t after)
{
    std::cout << scenario << ": " << cycles << " cycles, free TLS indexes " << before << " before, " << after
              << " after" << std::endl;
}

// What one use of a handler showed.
struct Use
{
    std::vector<std::wstring> popup;
    std::wstring firstHelp;
    HRESULT pick = S_OK;
};

// What a right-click shows for this popup, with the first entry's help line, and the
// pick of the separator at kPickedOffset refused.
Use PopupThenSeparatorPick(std::vector<std::wstring> popup)
{
    return {std::move(popup), kFirstHelp, E_INVALIDARG};
}

// One right-click and a pick, as Explorer makes them: Initialize with the selection,
// QueryContextMenu on a real menu, the first entry's help line, InvokeCommand.
Use RightClickAndPick(IUnknown* handler, IDataObject* selection)
{
    Use use;
    ComPtr<IShellExtInit> init;
    ComPtr<IContextMenu> menu;
    if (FAILED(handler->QueryInterface(IID_IShellExtInit, init.PutVoid())) ||
        FAILED(init->Initialize(nullptr, selection, nullptr)) ||
        FAILED(handler->QueryInterface(IID_IContextMenu, menu.PutVoid())))
        return use;

    const RightClick click = QueryMenu(menu.Get());
    if (click.popup)
        use.popup = MenuTexts(click.popup);

    wchar_t help[64] = {};
    if (SUCCEEDED(menu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<CHAR*>(help), 64)))
        use.firstHelp = help;

    CMINVOKECOMMANDINFO pick = {};
    pick.cbSize = sizeof(pick);
    pick.lpVerb = MAKEINTRESOURCEA(kPickedOffset);
    pick.nShow = SW_SHOWNORMAL;
    use.pick = menu->InvokeCommand(&pick);
    return use;
}

::testing::AssertionResult SameUse(const Use& expected, const Use& seen)
{
    if (seen.popup != expected.popup)
        return ::testing::AssertionFailure() << "the popup has " << ::testing::PrintToString(seen.popup);
    if (seen.firstHelp != expected.firstHelp)
        return ::testing::AssertionFailure() << "the first help line is " << ::testing::PrintToString(seen.firstHelp);
    if (seen.pick != expected.pick)
        return ::testing::AssertionFailure() << "the pick returned 0x" << std::hex << seen.pick;
    return ::testing::AssertionSuccess();
}

// A handler object of a DLL loaded by path, as a host that loads it itself.
ComPtr<IUnknown> NewHandlerOf(const ServerDll& dll)
{
    ComPtr<IClassFactory> factory;
    ComPtr<IUnknown> handler;
    if (SUCCEEDED(dll.GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid())))
        factory->CreateInstance(nullptr, IID_IUnknown, handler.PutVoid());
    return handler;
}

// The class registered for the case's lifetime. Per machine, in this run's own
// prefix: Wine 8 does not show per-user classes to CoCreateInstance.
class MachineRegistration
{
public:
    MachineRegistration() : result_(Call("DllRegisterServer")) {}
    ~MachineRegistration() { Call("DllUnregisterServer"); }
    MachineRegistration(const MachineRegistration&) = delete;
    MachineRegistration& operator=(const MachineRegistration&) = delete;

    HRESULT Result() const { return result_; }

private:
    static HRESULT Call(const char* name)
    {
        const ServerDll dll(BuiltServerPath());
        const auto function = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(dll.Export(name));
        return function ? function() : E_UNEXPECTED;
    }

    HRESULT result_;
};

class TlsSoak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fault pins the DLL for the rest of the process, so the faulting case runs last.
        ASSERT_FALSE(ServerLoaded()) << "the DLL is still loaded from an earlier case";
        sandbox_.SetInstallLocation(sandbox_.InstallFolder());
        Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), kDefinition);
        ASSERT_EQ(S_OK, CreateXmlDocument(systemDom_));
        SetAsync(systemDom_.Get(), false);
        ASSERT_TRUE(LoadXmlFile(systemDom_.Get(), sandbox_.RoamingDefinition().c_str()));
        selection_ = DropListSelection({sandbox_.Folder().AddFile(L"photo.jpg")});
    }

    const unsigned cycles_ = Cycles();
    const Use expected_ = PopupThenSeparatorPick({L"Resize", L"-", L"Archive", L"-", L"Menu Editor...", L"About..."});
    Sandbox sandbox_;
    ComPtr<IDataObject> selection_;
    // Wine's msxml3 and what it imports stay loaded from the first right-click on:
    // urlmon and wininet take a TLS index each as they load, and the first file that
    // msxml3 loads takes one more. The case loads its definition once into a document
    // of its own before any count, as in an Explorer that has run for a while.
    ComPtr<IXMLDOMDocument2> systemDom_;
};

TEST_F(TlsSoak, LoadByPathUseAndFreeLoseNoIndex)
{
    unsigned leftLoaded = 0;
    const size_t before = FreeTlsIndexes();
    for (unsigned cycle = 0; cycle < cycles_; ++cycle)
    {
        {
            const ServerDll dll(BuiltServerPath());
            ASSERT_TRUE(dll.Loaded()) << "cycle " << cycle << ", error " << std::hex << dll.LoadResult() << std::dec;
            ComPtr<IUnknown> handler = NewHandlerOf(dll);
            ASSERT_TRUE(handler) << "cycle " << cycle;
            ASSERT_TRUE(SameUse(expected_, RightClickAndPick(handler.Get(), selection_.Get()))) << "cycle " << cycle;
            handler.Reset();
            ASSERT_EQ(S_OK, dll.CanUnloadNow()) << "cycle " << cycle;
        }
        leftLoaded += ServerLoaded() ? 1 : 0;
    }
    const size_t after = FreeTlsIndexes();
    ReportFigures("by path", cycles_, before, after);
    EXPECT_EQ(0u, leftLoaded) << "cycles after which FreeLibrary left the DLL loaded";
    EXPECT_EQ(before, after) << "TLS indexes lost";
}

TEST_F(TlsSoak, ComActivationAndFreeingOfUnusedLibrariesLoseNoIndex)
{
    const MachineRegistration registration;
    ASSERT_EQ(S_OK, registration.Result());

    unsigned leftLoaded = 0;
    const size_t before = FreeTlsIndexes();
    for (unsigned cycle = 0; cycle < cycles_; ++cycle)
    {
        ComPtr<IUnknown> handler;
        ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_LorvaneContextHandler, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                           handler.PutVoid()))
            << "cycle " << cycle;
        ASSERT_TRUE(ServerLoaded()) << "cycle " << cycle;
        ASSERT_TRUE(SameUse(expected_, RightClickAndPick(handler.Get(), selection_.Get()))) << "cycle " << cycle;
        handler.Reset();
        ::CoFreeUnusedLibrariesEx(0, 0);
        leftLoaded += ServerLoaded() ? 1 : 0;
    }
    const size_t after = FreeTlsIndexes();
    ReportFigures("through COM", cycles_, before, after);
    EXPECT_EQ(0u, leftLoaded) << "cycles after which CoFreeUnusedLibrariesEx left the DLL loaded";
    EXPECT_EQ(before, after) << "TLS indexes lost";
}

// Every load meets a DOM call that fails, and the loader throws and catches. The
// runtime's per-thread exception state then holds an index for as long as the DLL
// stays loaded, which is from that first fault on.
TEST_F(TlsSoak, FaultingLoadsKeepTheDllFromTheFirstFaultOnAndLoseNoMoreIndexes)
{
    FakeDomClass fake(Element(
        L"menu", {Element(L"menuItem", {TextElement(L"name", L"Resize"), TextElement(L"help", kFirstHelp)}),
                  Element(L"menuItem", {TextElement(L"name", L"Archive"),
                                        Answering(TextElement(L"target", L"archive"), DomCall::Text, E_FAIL)})}));
    ASSERT_TRUE(fake.Registered());
    const Use expected = PopupThenSeparatorPick({L"Resize", L"-", L"Menu Editor...", L"About..."});

    unsigned unloaded = 0;
    const size_t before = FreeTlsIndexes();
    size_t afterFirst = before;
    for (unsigned cycle = 0; cycle < cycles_; ++cycle)
    {
        {
            const ServerDll dll(BuiltServerPath());
            ASSERT_TRUE(dll.Loaded()) << "cycle " << cycle << ", error " << std::hex << dll.LoadResult() << std::dec;
            ComPtr<IUnknown> handler = NewHandlerOf(dll);
            ASSERT_TRUE(handler) << "cycle " << cycle;
            ASSERT_TRUE(SameUse(expected, RightClickAndPick(handler.Get(), selection_.Get()))) << "cycle " << cycle;
        }
        unloaded += ServerLoaded() ? 0 : 1;
        if (cycle == 0)
            afterFirst = FreeTlsIndexes();
    }
    const size_t after = FreeTlsIndexes();
    ReportFigures("faulting loads", cycles_, before, after);
    std::cout << "  after the first cycle: " << afterFirst << std::endl;
    EXPECT_EQ(0, fake.liveObjects) << "DOM objects still held";
    EXPECT_EQ(0u, unloaded) << "cycles after which the DLL was unloaded";
    EXPECT_LE(before, afterFirst + 1) << "the first fault cost more than one index";
    EXPECT_EQ(afterFirst, after) << "TLS indexes lost after the first fault";
}
}
