// The server's lifetime rules, seen from outside through its exports.
#include <windows.h>
#include <oaidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "Guids.h"
#include "ObjectMap.h"
#include "shellhost/TempFolder.h"
#include "support/ProcessHeaps.h"
#include "support/Server.h"

namespace
{
// Checks what keeps the server loaded: class objects and handlers held outside and LockServer
// counts, each read back through CanUnloadNow. The cases on LifetimeTest start from ClassObject
// and share one loaded server, so each must let go of all it took before TearDown looks. ComPtr
// scopes and explicit Reset calls do this, and their order decides what a check in between can
// see. The ObjectMap test calls the class-object map directly, and ServerUnload loads and frees a
// DLL of its own.
ComPtr<IClassFactory> ClassObject()
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(S_OK, Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, factory.PutVoid()));
    return factory;
}

class LifetimeTest : public ::testing::Test
{
protected:
    // Every case starts and must end with nothing of the server held.
    void SetUp() override { ASSERT_EQ(S_OK, Server().CanUnloadNow()); }
    // It runs after the test body has returned, so the body's ComPtr locals are released by then.
    // A reference left over also stops the next case in SetUp, whose fatal failure keeps the body
    // from running.
    void TearDown() override { EXPECT_EQ(S_OK, Server().CanUnloadNow()); }
};

TEST_F(LifetimeTest, HandlerObjectHoldsTheModuleUntilItsLastRelease)
{
    ComPtr<IShellExtInit> handler;
    {
        // The class object holds the module as well, so it goes out of scope before the check;
        // then the handler alone accounts for S_FALSE.
        ComPtr<IClassFactory> factory = ClassObject();
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IShellExtInit, handler.PutVoid()));
    }
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());
    handler.Reset();
    EXPECT_EQ(S_OK, Server().CanUnloadNow());
}

TEST_F(LifetimeTest, ClassObjectHoldsTheModuleWhileHeldOutsideAndIsCached)
{
    ComPtr<IClassFactory> first = ClassObject();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());

    ComPtr<IClassFactory> second = ClassObject();
    EXPECT_EQ(first.Get(), second.Get());

    // Both variables hold one object, so the first release leaves it held from outside.
    first.Reset();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());
    second.Reset();
    EXPECT_EQ(S_OK, Server().CanUnloadNow());

    // After the last outside release the server must still hand out a working class object.
    ComPtr<IClassFactory> again = ClassObject();
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, again->QueryInterface(IID_IUnknown, unknown.PutVoid()));
    EXPECT_EQ(static_cast<IUnknown*>(again.Get()), unknown.Get());
}

TEST_F(LifetimeTest, LockServerCountsEachLock)
{
    ComPtr<IClassFactory> factory = ClassObject();
    ASSERT_EQ(S_OK, factory->LockServer(TRUE));
    ASSERT_EQ(S_OK, factory->LockServer(TRUE));
    // The class object itself holds the module, so it is let go before each check and fetched
    // again to unlock. Two locks less one leave S_FALSE, less two S_OK.
    factory.Reset();

    factory = ClassObject();
    ASSERT_EQ(S_OK, factory->LockServer(FALSE));
    factory.Reset();
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());

    factory = ClassObject();
    ASSERT_EQ(S_OK, factory->LockServer(FALSE));
    factory.Reset();
    EXPECT_EQ(S_OK, Server().CanUnloadNow());
}

TEST_F(LifetimeTest, AggregationIsRefusedForEveryInterface)
{
    ComPtr<IClassFactory> factory = ClassObject();
    ComPtr<IUnknown> outer(factory.Get());  // any object will do as the would-be outer one
    for (const IID* iid : {&IID_IUnknown, &IID_IContextMenu, &IID_IShellExtInit})
    {
        // A value that is not null shows that the refused call itself clears the pointer.
        void* result = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer.Get(), *iid, &result));
        EXPECT_EQ(nullptr, result);
    }
}

TEST_F(LifetimeTest, NullOutPointersAndUnknownClassesAreRefused)
{
    ComPtr<IClassFactory> factory = ClassObject();
    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IContextMenu, nullptr));
    EXPECT_EQ(E_POINTER, Server().GetClassObject(CLSID_LorvaneContextHandler, IID_IClassFactory, nullptr));

    void* result = reinterpret_cast<void*>(0x1234);
    // An interface's ID serves as a class ID that no class has.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, Server().GetClassObject(IID_IContextMenu, IID_IClassFactory, &result));
    EXPECT_EQ(nullptr, result);
}

TEST_F(LifetimeTest, InterfacesOutsideTheMapAreRefusedAndLeaveNothingAlive)
{
    ComPtr<IClassFactory> factory = ClassObject();
    for (const IID* iid : {&IID_ILorvaneContextHandler, &IID_IDispatch, &IID_IContextMenu2, &IID_IClassFactory})
    {
        void* result = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, *iid, &result));
        EXPECT_EQ(nullptr, result);
    }
    factory.Reset();
    // TearDown sees the lock count back at zero: the refused objects are gone.
}

TEST_F(LifetimeTest, UnknownIsTheShellExtInitFaceFromEitherFace)
{
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(S_OK, ClassObject()->CreateInstance(nullptr, IID_IContextMenu, menu.PutVoid()));

    ComPtr<IShellExtInit> init;
    ASSERT_EQ(S_OK, menu->QueryInterface(IID_IShellExtInit, init.PutVoid()));
    ComPtr<IUnknown> fromMenu;
    ComPtr<IUnknown> fromInit;
    ASSERT_EQ(S_OK, menu->QueryInterface(IID_IUnknown, fromMenu.PutVoid()));
    ASSERT_EQ(S_OK, init->QueryInterface(IID_IUnknown, fromInit.PutVoid()));
    // COM tells objects apart by their IUnknown pointer, so both faces must give the same one. The
    // menu's own pointer differs from it, so QueryInterface cannot simply return the pointer it
    // was called on.
    EXPECT_EQ(static_cast<IUnknown*>(init.Get()), fromMenu.Get());
    EXPECT_EQ(fromMenu.Get(), fromInit.Get());
    EXPECT_NE(static_cast<void*>(menu.Get()), static_cast<void*>(fromMenu.Get()));

    void* result = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, menu->QueryInterface(IID_ILorvaneContextHandler, &result));
    EXPECT_EQ(nullptr, result);
}

TEST_F(LifetimeTest, NewHandlerHasOneReferenceAndReportsEachCount)
{
    // A raw pointer, since a ComPtr's own AddRef and Release would blur the counts. CreateInstance
    // returns with 1, so the first AddRef gives 2.
    IShellExtInit* handler = nullptr;
    ASSERT_EQ(S_OK, ClassObject()->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&handler)));
    EXPECT_EQ(2u, handler->AddRef());
    EXPECT_EQ(3u, handler->AddRef());
    EXPECT_EQ(2u, handler->Release());
    EXPECT_EQ(1u, handler->Release());
    EXPECT_EQ(S_FALSE, Server().CanUnloadNow());
    EXPECT_EQ(0u, handler->Release());
}

// The map's own class objects, as the module releases them when it unloads: an
// outside holder's last Release then destroys each.
TEST(ObjectMap, CachedClassObjectsGoWithTheHoldersLastReleaseOnceTheModuleLetsThemGo)
{
    for (const CLSID* clsid : {&CLSID_LorvaneContextHandler, &CLSID_LorvaneExplorerCommand})
    {
        SCOPED_TRACE(clsid == &CLSID_LorvaneContextHandler ? "classic handler" : "Explorer command");
        IClassFactory* held = nullptr;
        ASSERT_EQ(S_OK, GetClassObjectFromMap(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&held)));
        ReleaseCachedClassObjects();
        // The map's reference went in the line above, so the holder's was the last.
        EXPECT_EQ(0u, held->Release());

        // The next request makes a class object afresh.
        ComPtr<IClassFactory> again;
        ASSERT_EQ(S_OK, GetClassObjectFromMap(*clsid, IID_IClassFactory, again.PutVoid()));
        ComPtr<IUnknown> object;
        EXPECT_EQ(S_OK, again->CreateInstance(nullptr, IID_IUnknown, object.PutVoid()));
    }
    // The second round's call also let go of the class object cached afresh in the first; this one
    // does so for the last.
    ReleaseCachedClassObjects();
}

// A host that loads the DLL, asks for both class objects and objects of both classes
// and frees it again, over and over, as Explorer does with idle handlers. A copy of
// its own, since the other cases keep the built DLL loaded.
TEST(ServerUnload, LoadAndUnloadCyclesLeaveNothingOfTheServerBehind)
{
    // The first loads may leave blocks that the process keeps for good, so they are done before
    // the count starts.
    constexpr int kWarmUpCycles = 5;
    constexpr int kCycles = 100;
    const TempFolder folder;
    const std::wstring copy = folder / L"LVShellExt-cycles.dll";
    ASSERT_TRUE(::CopyFileW(BuiltServerPath().c_str(), copy.c_str(), TRUE));

    const auto cycle = [&copy](int number) {
        {
            // Its scope ends before GetModuleHandleW looks, so the DLL has been freed by then. The
            // factory and the object end with the inner loop, before CanUnloadNow.
            const ServerDll server(copy);
            ASSERT_TRUE(server.Loaded()) << "cycle " << number;
            for (const CLSID* clsid : {&CLSID_LorvaneContextHandler, &CLSID_LorvaneExplorerCommand})
            {
                ComPtr<IClassFactory> factory;
                ASSERT_EQ(S_OK, server.GetClassObject(*clsid, IID_IClassFactory, factory.PutVoid()));
                ComPtr<IUnknown> object;
                ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, object.PutVoid()));
            }
            ASSERT_EQ(S_OK, server.CanUnloadNow()) << "cycle " << number;
        }
        ASSERT_EQ(nullptr, ::GetModuleHandleW(copy.c_str())) << "cycle " << number << " left the DLL loaded";
    };
    for (int number = 0; number < kWarmUpCycles; ++number)
        cycle(number);
    const long long before = BusyHeapBlocks();
    for (int number = 0; number < kCycles; ++number)
        cycle(number);
    const long long after = BusyHeapBlocks();
    ASSERT_LE(0, before) << "the heaps cannot be walked";
    // A class object left behind per class and cycle would be 2 * kCycles blocks.
    EXPECT_LE(after - before, kCycles / 4) << "heap blocks left behind by " << kCycles << " cycles";
}
}
