// The DOM adaptor over the system's own MSXML 3.0: every string it hands out is the
// caller's alone, outliving the DOM objects and VARIANTs it came from, and is freed
// exactly once. The suite runs with OLE Automation's string cache off, so memory a
// string was freed from goes straight to the next strings made.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shellhost/TempFolder.h"
#include "support/ProcessHeaps.h"
#include "win/SharedBstr.h"
#include "win/Text.h"
#include "xml/XmlDocument.h"

namespace
{
const std::string kDocument = "<?xml version='1.0' encoding='utf-8'?>\n"
                              "<menu>\n"
                              "  <menuItem><name>Resize photos</name><target>C:\\Scripts\\resize.lvs</target>"
                              "<help>Makes smaller copies of the photos</help>"
                              "<scope min='2' max='40'>Files</scope></menuItem>\n"
                              "  <menuItem><name>Archive</name><arguments>-7z</arguments>"
                              "<scope min='1' max='999999'>All</scope></menuItem>\n"
                              "</menu>\n";

// What the walk below reads from kDocument, in its order: the root's name, then each
// element's name and text, and a scope's min and max after its text. (How the root's
// text joins its entries' depends on the DOM's handling of the white space between.)
const std::vector<std::wstring> kRead = {
    L"menu",
    L"menuItem", L"Resize photosC:\\Scripts\\resize.lvsMakes smaller copies of the photosFiles",
    L"name", L"Resize photos",
    L"target", L"C:\\Scripts\\resize.lvs",
    L"help", L"Makes smaller copies of the photos",
    L"scope", L"Files", L"2", L"40",
    L"menuItem", L"Archive-7zAll",
    L"name", L"Archive",
    L"arguments", L"-7z",
    L"scope", L"All", L"1", L"999999",
};

// Every element below and including `node`, in document order: its name, its text
// and, on a scope, its two count attributes.
void ReadElements(IXMLDOMNode* node, std::vector<SharedBstr>& read)
{
    if (NodeType(node) != NODE_ELEMENT)
        return;
    read.push_back(NodeName(node));
    read.push_back(NodeText(node));
    if (read[read.size() - 2] == L"scope")
    {
        const ComPtr<IXMLDOMElement> element = AsElement(node);
        for (const wchar_t* attribute : {L"min", L"max"})
        {
            const ComPtr<IXMLDOMAttribute> value = AttributeNode(element.Get(), attribute);
            if (value)
                read.push_back(NodeValue(value.Get()));
        }
    }
    for (ComPtr<IXMLDOMNode> child = FirstChild(node); child; child = NextSibling(child.Get()))
        ReadElements(child.Get(), read);
}

// Strings of the lengths the document's texts have, each of its own text, as the
// rest of a process makes them once the DOM is gone.
std::vector<BSTR> MakeStrings(size_t count, wchar_t fill)
{
    std::vector<BSTR> made;
    for (size_t i = 0; i < count; ++i)
    {
        std::wstring text = std::to_wstring(i) + L":";
        text.append(i % 48, fill);
        made.push_back(::SysAllocString(text.c_str()));
    }
    return made;
}

::testing::AssertionResult StringsIntact(const std::vector<BSTR>& made, wchar_t fill)
{
    for (size_t i = 0; i < made.size(); ++i)
    {
        std::wstring text = std::to_wstring(i) + L":";
        text.append(i % 48, fill);
        if (!made[i] || text != std::wstring(made[i], ::SysStringLen(made[i])))
            return ::testing::AssertionFailure() << "string " << i << " no longer holds its own text";
    }
    return ::testing::AssertionSuccess();
}

void FreeStrings(std::vector<BSTR>& made)
{
    for (BSTR text : made)
        ::SysFreeString(text);
    made.clear();
}

class XmlAdaptor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(0u, ::GetEnvironmentVariableW(L"OANOCACHE", nullptr, 0))
            << "these cases need OLE Automation's string cache off, as the test prefix has it";
        path_ = folder_.AddFile(L"ShellMenu.xml", kDocument);
    }

    // Everything ReadElements reads, with the document and every node let go.
    std::vector<SharedBstr> ReadDocument()
    {
        std::vector<SharedBstr> read;
        ComPtr<IXMLDOMDocument2> document;
        EXPECT_EQ(S_OK, CreateXmlDocument(document));
        if (!document)
            return read;
        SetAsync(document.Get(), false);
        EXPECT_TRUE(LoadXmlFile(document.Get(), path_.c_str()));
        const ComPtr<IXMLDOMElement> root = DocumentElement(document.Get());
        if (!root)
            return read;
        read.push_back(NodeName(root.Get()));
        for (ComPtr<IXMLDOMNode> child = FirstChild(root.Get()); child; child = NextSibling(child.Get()))
            ReadElements(child.Get(), read);
        return read;
    }

    TempFolder folder_;
    std::wstring path_;
};

// `held` hold the strings of kRead. They must keep their texts while strings made
// after the DOM went take the memory of any string freed behind their back; once
// they are let go, strings made next must each keep their own too, as a string
// freed twice would be handed out twice.
void ExpectKeptThenFreedOnce(std::vector<SharedBstr>& held, wchar_t fill)
{
    ASSERT_EQ(kRead.size(), held.size());
    std::vector<BSTR> before = MakeStrings(4000, fill);
    for (size_t i = 0; i < kRead.size(); ++i)
        EXPECT_TRUE(held[i] == kRead[i].c_str())
            << "string " << i << " reads \"" << ToUtf8({held[i].c_str(), held[i].Length()}) << "\", not \""
            << ToUtf8(kRead[i]) << "\"";

    held.clear();
    std::vector<BSTR> after = MakeStrings(4000, static_cast<wchar_t>(fill + 1));
    EXPECT_TRUE(StringsIntact(before, fill));
    EXPECT_TRUE(StringsIntact(after, static_cast<wchar_t>(fill + 1)));
    FreeStrings(before);
    FreeStrings(after);
    EXPECT_TRUE(HeapsValid());
}

TEST_F(XmlAdaptor, StringsOutliveTheDomAndAreEachFreedOnce)
{
    std::vector<SharedBstr> read = ReadDocument();
    ExpectKeptThenFreedOnce(read, L'a');
}

TEST_F(XmlAdaptor, CopiesShareOneStringThatOutlivesEachOfThem)
{
    std::vector<SharedBstr> read = ReadDocument();
    std::vector<SharedBstr> copies = read;
    read.clear();
    ExpectKeptThenFreedOnce(copies, L'c');
}
}
