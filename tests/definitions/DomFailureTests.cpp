// A DOM that fails: the loader keeps what it inserted before the failure, releases
// every DOM object, and still adds the fixed entries. The DLL reads a fake DOM
// registered in this process under the DOMDocument30 class.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <functional>

#include "support/DefinitionFixture.h"
#include "support/FakeDom.h"
#include "win/ComPtr.h"
#include "win/Text.h"

namespace
{
FakeTree Entry(const std::wstring& name, std::vector<FakeTree> more = {})
{
    std::vector<FakeTree> children = {TextElement(L"name", name)};
    children.insert(children.end(), more.begin(), more.end());
    return Element(L"menuItem", std::move(children));
}

// One, Two, the given third child, Four, Five, under a <menu> root; the fourth may
// be replaced as well.
FakeTree FiveEntries(FakeTree third, FakeTree fourth = Entry(L"Four"))
{
    return Element(L"menu", {Entry(L"One"), Text(L"\n"), Entry(L"Two"), Comment(L"between"), std::move(third),
                             std::move(fourth), Entry(L"Five")});
}

FakeTree ScopeWith(const std::function<FakeTree(FakeTree)>& attributes)
{
    return attributes(TextElement(L"scope", L"All"));
}

FakeTree FirstAttributeAnswering(FakeTree element, DomCall call, HRESULT result)
{
    Answering(element->attributes.front(), call, result);
    return element;
}

class FailingDom : public DefinitionTest
{
protected:
    // The fake parses none of these bytes, but the loader hands the DOM only a file
    // that it could open. Each copy holds its own path, by which the fake names it.
    void SetUp() override
    {
        WriteRoaming(ToUtf8(sandbox.RoamingDefinition()));
        WriteLocal(ToUtf8(sandbox.LocalDefinition()));
        WriteInstalled(ToUtf8(sandbox.InstalledDefinition()));
    }

    // A right-click on a file while `fake` stands in for the DOM class. Checks that
    // the loader let go of every DOM object and of the thread's error object.
    RightClick ClickThrough(FakeDomClass& fake)
    {
        EXPECT_TRUE(fake.Registered());
        ::SetErrorInfo(0, nullptr);
        RightClick click = ClickAnyFile();
        EXPECT_EQ(0, fake.liveObjects) << "DOM objects still held";
        ComPtr<IErrorInfo> left;
        EXPECT_EQ(S_FALSE, ::GetErrorInfo(0, left.Put())) << "the failure's error object was not taken";
        return click;
    }
};

TEST_F(FailingDom, FailureWhileAnEntryIsReadKeepsTheEntriesBeforeIt)
{
    struct Case
    {
        const char* description;
        FakeTree root;
        std::vector<std::wstring> expected;
    };
    const std::vector<std::wstring> firstTwo = PopupWith({L"One", L"Two"});
    const std::vector<std::wstring> firstThree = PopupWith({L"One", L"Two", L"Three"});
    const Case cases[] = {
        {"nothing fails", FiveEntries(Entry(L"Three")), PopupWith({L"One", L"Two", L"Three", L"Four", L"Five"})},
        {"text of the third entry's target fails",
         FiveEntries(Entry(L"Three", {Answering(TextElement(L"target", L"t"), DomCall::Text, E_FAIL)})), firstTwo},
        {"the third entry's element lookup fails",
         FiveEntries(Answering(Entry(L"Three"), DomCall::ElementsByTagName, E_OUTOFMEMORY)), firstTwo},
        {"a list length of the third entry fails",
         FiveEntries(Answering(Entry(L"Three"), DomCall::ListLength, E_FAIL)), firstTwo},
        {"a list of the third entry has no first item",
         FiveEntries(Answering(Entry(L"Three"), DomCall::ListItem, S_FALSE)), firstTwo},
        {"the third entry's attribute lookup fails",
         FiveEntries(Entry(L"Three", {Answering(TextElement(L"scope", L"All"), DomCall::AttributeNode, E_FAIL)})),
         firstTwo},
        {"the third entry's attribute value fails",
         FiveEntries(Entry(L"Three", {FirstAttributeAnswering(
                                         ScopeWith([](FakeTree s) { return WithAttribute(s, L"min", L"1"); }),
                                         DomCall::NodeValue, E_FAIL)})),
         firstTwo},
        {"the third entry's attribute value does not convert to text",
         FiveEntries(Entry(L"Three", {ScopeWith([](FakeTree s) { return WithNullAttribute(s, L"max"); })})),
         firstTwo},
        {"the third entry is a separator whose mask lookup fails",
         FiveEntries(Answering(Element(L"separator"), DomCall::ElementsByTagName, E_FAIL)), firstTwo},
        {"the name of the fourth child fails",
         FiveEntries(Entry(L"Three"), Answering(Entry(L"Four"), DomCall::NodeName, E_FAIL)), firstThree},
        {"the type of the fourth child fails",
         FiveEntries(Entry(L"Three"), Answering(Entry(L"Four"), DomCall::NodeType, E_FAIL)), firstThree},
        {"the sibling after the third fails",
         FiveEntries(Answering(Entry(L"Three"), DomCall::NextSibling, E_FAIL)), firstThree},
        {"the root's first child fails", Answering(FiveEntries(Entry(L"Three")), DomCall::FirstChild, E_FAIL),
         PopupWith({})},
        // Values of other types are converted, not failed.
        {"a number attribute is converted",
         FiveEntries(Entry(L"Three", {ScopeWith([](FakeTree s) { return WithNumberAttribute(s, L"min", 7); })})),
         PopupWith({L"One", L"Two", L"Four", L"Five"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        FakeDomClass fake(c.root);
        RightClick click = ClickThrough(fake);
        EXPECT_EQ(c.expected, Shape(click));
        ExpectNumbering(click, 100);
        EXPECT_EQ(1u, fake.loadedPaths.size());
    }
}

TEST_F(FailingDom, DocumentFailuresEndTheBuildWithTheFixedEntries)
{
    struct Case
    {
        const char* description;
        DomCall call;
        HRESULT answer;
    };
    const Case cases[] = {
        {"load fails", DomCall::Load, E_ACCESSDENIED},
        {"the document element fails", DomCall::DocumentElement, E_FAIL},
        {"no document element", DomCall::DocumentElement, S_FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        FakeDomClass fake(FiveEntries(Entry(L"Three")));
        fake.documentAnswers[c.call] = c.answer;
        RightClick click = ClickThrough(fake);
        EXPECT_EQ(PopupWith({}), Shape(click));
        EXPECT_EQ(4u, click.IdsUsed());
        // A failing load is not a copy that did not load: no later location is tried.
        EXPECT_EQ(std::vector<std::wstring>{sandbox.RoamingDefinition()}, fake.loadedPaths);
    }
}

TEST_F(FailingDom, EveryLocationIsTriedInOrderWhenNoCopyLoads)
{
    // MSXML answers a file it cannot parse with S_FALSE, Wine's DOM given a stream with E_FAIL.
    for (HRESULT notLoaded : {S_FALSE, E_FAIL})
    {
        SCOPED_TRACE(notLoaded);
        FakeDomClass fake(FiveEntries(Entry(L"Three")));
        fake.documentAnswers[DomCall::Load] = notLoaded;
        RightClick click = ClickThrough(fake);
        EXPECT_EQ(PopupWith({}), Shape(click));
        const std::vector<std::wstring> expected = {sandbox.RoamingDefinition(), sandbox.LocalDefinition(),
                                                    sandbox.InstalledDefinition()};
        EXPECT_EQ(expected, fake.loadedPaths);
    }
}

TEST_F(FailingDom, FileThatCannotBeOpenedIsNotHandedToTheDom)
{
    ::DeleteFileW(sandbox.RoamingDefinition().c_str());
    FakeDomClass fake(FiveEntries(Entry(L"Three")));
    RightClick click = ClickThrough(fake);
    EXPECT_EQ(PopupWith({L"One", L"Two", L"Three", L"Four", L"Five"}), Shape(click));
    EXPECT_EQ(std::vector<std::wstring>{sandbox.LocalDefinition()}, fake.loadedPaths);
}

TEST_F(FailingDom, EveryLoadResolvesNothingOutsideTheFileWhetherOrNotTheDomKnowsProhibitDtd)
{
    struct Case
    {
        const char* description;
        HRESULT setProperty;
        bool prohibitDtd;
    };
    const Case cases[] = {
        {"ProhibitDTD taken", S_OK, true},
        {"ProhibitDTD refused by a DOM that does not know it", E_FAIL, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        FakeDomClass fake(FiveEntries(Entry(L"Three")));
        fake.setPropertyResult = c.setProperty;
        fake.documentAnswers[DomCall::Load] = S_FALSE;
        RightClick click = ClickThrough(fake);
        EXPECT_EQ(PopupWith({}), Shape(click));
        const FakeDomClass::ParseSettings safe = {false, false, c.prohibitDtd};
        EXPECT_EQ(std::vector<FakeDomClass::ParseSettings>(3, safe), fake.settingsAtLoad);
    }
}

TEST_F(FailingDom, DocumentThatCannotBeCreatedLeavesThePopupEmpty)
{
    FakeDomClass fake(FiveEntries(Entry(L"Three")));
    fake.createResult = E_OUTOFMEMORY;
    RightClick click = ClickThrough(fake);
    EXPECT_EQ(std::vector<std::wstring>{}, Shape(click));
    EXPECT_EQ(2u, click.IdsUsed());
    EXPECT_TRUE(fake.loadedPaths.empty());
}
}
