// Encodings and line ends the definition file may use, and files that are broken,
// huge or hostile: none may crash the host, hang it, or let an exception out.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/DefinitionFixture.h"
#include "shellhost/WineDetection.h"
#include "win/Text.h"

namespace
{
// UTF-16 with its byte order mark.
std::string Utf16(const std::wstring& text, bool bigEndian)
{
    // The byte order mark contains no zero byte, so a plain literal can hold it. The text that
    // follows does contain zero bytes, which is why it is appended one character at a time.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t unit : text)
    {
        // Splits each 16-bit unit into two bytes. U+00DF becomes DF 00 in little-endian order and
        // 00 DF in big-endian order.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Puts a carriage return before each line feed without looking at what precedes it, so the input
// must use bare line feeds. Text that already has CRLF would get a second carriage return.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text)
    {
        if (c == L'\n')
            result += L'\r';
        result += c;
    }
    return result;
}

// The literal is split after \x00DF because a hexadecimal escape takes in as many hex digits as
// follow, and the "e" would become part of it. The non-ASCII letters make a wrongly decoded file
// show up in the item's text.
const std::wstring kResize = L"Gr\x00F6\x00DF" L"e \x00E4ndern \x5199\x771F";

// The declaration goes in front unchanged, so the caller supplies its line break, and an empty one
// leaves the root element at the very start.
std::wstring Definition(const std::wstring& declaration)
{
    return declaration + L"<menu>\n  <menuItem>\n    <name>" + kResize +
           L"</name>\n    <scope min='1'>Files</scope>\n  </menuItem>\n  <separator/>\n</menu>\n";
}

class DefinitionFileContent : public DefinitionTest
{
protected:
    void SetUp() override { SetInstalled(); }
};

TEST_F(DefinitionFileContent, EncodingsAndLineEndsReadTheSame)
{
    struct Case
    {
        const char* description;
        std::string bytes;
    };
    // Apart from encoding, declaration and line ends, the rows hold the same document, so one
    // expected popup serves them all.
    const Case cases[] = {
        {"UTF-8 with declaration", ToUtf8(Definition(L"<?xml version='1.0' encoding='utf-8'?>\n"))},
        {"UTF-8 without declaration", ToUtf8(Definition(L""))},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + ToUtf8(Definition(L"<?xml version='1.0'?>\n"))},
        {"UTF-8 with CRLF", ToUtf8(WithCrLf(Definition(L"<?xml version='1.0' encoding='utf-8'?>\n")))},
        {"UTF-16 LE with declaration", Utf16(Definition(L"<?xml version='1.0' encoding='UTF-16'?>\n"), false)},
        {"UTF-16 LE without declaration", Utf16(Definition(L""), false)},
        {"UTF-16 LE with CRLF", Utf16(WithCrLf(Definition(L"<?xml version='1.0' encoding='UTF-16'?>\n")), false)},
        {"UTF-16 BE", Utf16(Definition(L"<?xml version='1.0' encoding='UTF-16'?>\n"), true)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        // Each row overwrites the same file, so the click has to read the new bytes and not a
        // result kept from the row before.
        WriteRoaming(c.bytes);
        RightClick click = Click({File(L"a.txt")});
        EXPECT_EQ(PopupWith({kResize, L"-"}), Shape(click));
        ExpectNumbering(click, 100);
    }
}

TEST_F(DefinitionFileContent, BrokenCopyIsPassedOverForTheNextOne)
{
    const std::string whole = MenuFile(MenuItem("Roaming", "<scope min='1'>Files</scope>") + "<separator/>");
    // Since 7 and 256 share no factor, the loop runs through all 256 byte values before it
    // repeats, 16 times over 4096 bytes, beginning 0, 7, 14.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>(i * 7 % 256);
    struct Case
    {
        const char* description;
        std::string bytes;
    };
    // Some rows hold enough for a careless reader to accept. The one with two roots begins with a
    // complete menu that would show "Roaming", and the last one would give an empty popup if its
    // false encoding were ignored. The NUL row uses the counting constructor, because a literal
    // would end at its first zero.
    const Case cases[] = {
        {"empty file", ""},
        {"declaration only", "<?xml version='1.0'?>"},
        {"cut in the declaration", whole.substr(0, 12)},
        {"cut inside a tag", whole.substr(0, whole.find("name>") + 2)},
        {"cut inside a value", whole.substr(0, whole.find("Roaming") + 3)},
        {"cut before the root ends", whole.substr(0, whole.size() - 8)},
        {"two roots", whole + "<menu/>"},
        {"binary bytes", binary},
        {"NUL bytes", std::string(512, '\0')},
        {"declared UTF-16, written as UTF-8", "<?xml version='1.0' encoding='UTF-16'?><menu/>"},
    };
    // Written once and left intact, this copy is what each row falls back to. Its different name
    // tells which file was used.
    WriteLocal(MenuFile(MenuItem("Local")));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        WriteRoaming(c.bytes);
        EXPECT_EQ(PopupWith({L"Local"}), Shape(ClickAnyFile()));
    }
}

TEST_F(DefinitionFileContent, NothingOutsideTheFileIsRead)
{
    // Read, the DTD would give the scope min='2' and hide the entry from one file,
    // and the entity would add its text to the name.
    const std::wstring dtd = sandbox.Folder().AddFile(L"outside\\menu.dtd", "<!ATTLIST scope min CDATA '2'>\n");
    // Both outside files are created before the definition, because their full paths go into its
    // DOCTYPE.
    const std::wstring entity = sandbox.Folder().AddFile(L"outside\\more.txt", " and more");
    WriteRoaming("<?xml version='1.0'?>\n<!DOCTYPE menu SYSTEM '" + ToUtf8(dtd) + "' [\n  <!ENTITY more SYSTEM '" +
                 ToUtf8(entity) + "'>\n]>\n" + "<menu><menuItem><name>Inside&more;</name><scope>Files</scope>" +
                 "</menuItem></menu>\n");
    WriteLocal(MenuFile(MenuItem("Local")));

    // A DOM that takes ProhibitDTD refuses the copy; Wine's ignores the property.
    const std::vector<std::wstring> shape = Shape(Click({File(L"a.txt")}));
    // Two results are accepted elsewhere: the entry with the entity left empty, or the local copy
    // when the document is refused. "Inside and more" or an empty popup fails in either case,
    // since it would mean that an outside file had been read.
    if (RunningUnderWine())
        EXPECT_EQ(PopupWith({L"Inside"}), shape);
    else
        EXPECT_TRUE(shape == PopupWith({L"Inside"}) || shape == PopupWith({L"Local"}));
}

TEST_F(DefinitionFileContent, BrokenOnlyCopyLeavesTheFixedEntries)
{
    WriteInstalled("<menu><menuItem><name>Cut");
    RightClick click = ClickAnyFile();
    EXPECT_EQ(PopupWith({}), Shape(click));
    // Ids are used even when no entry could be read, because the fixed entries are still added.
    EXPECT_EQ(4u, click.IdsUsed());
}

TEST_F(DefinitionFileContent, MegabyteNameBecomesTheWholeItemText)
{
    // 1 << 20 is 1,048,576 characters. The comparison below covers the full text, so a name cut at
    // a buffer's size would fail.
    const size_t length = 1 << 20;
    WriteRoaming(MenuFile(MenuItem(std::string(length, 'x'))));
    RightClick click = ClickAnyFile();
    ASSERT_EQ(4u, click.popupItems.size());
    EXPECT_EQ(std::wstring(length, L'x'), click.popupItems[0].text);
    ExpectNumbering(click, 100);
}

TEST_F(DefinitionFileContent, HundredThousandEntriesFillTheShellsIdRangeAndNoMore)
{
    std::string entries;
    for (int i = 0; i < 100000; ++i)
        entries += "<menuItem><name>e" + std::to_string(i) + "</name></menuItem>\n";
    WriteRoaming(MenuFile(entries));

    // 1000 ids granted: 997 entries, then the separator and the fixed entries.
    RightClick click = ClickAnyFile({1, 100, 1099, CMF_NORMAL});
    // The entries are e0 to e996 with ids 100 to 1096. That leaves 1097 for the separator and 1098
    // and 1099 for the fixed entries, which is why the highest id must equal the last one granted.
    std::vector<std::wstring> expected;
    for (int i = 0; i < 997; ++i)
        expected.push_back(L"e" + std::to_wstring(i));
    EXPECT_EQ(PopupWith(expected), Shape(click));

    UINT highest = 0;
    for (const MenuEntry& item : click.popupItems)
        highest = item.id > highest ? item.id : highest;
    EXPECT_EQ(1099u, highest);
    EXPECT_EQ(1000u, click.IdsUsed());
}

TEST_F(DefinitionFileContent, DeepNestingNeverBreaksTheBuild)
{
    // Wraps the name in the given number of group elements, all closed again, so the document is
    // well formed and only its depth can be the reason for refusing it.
    const auto nestedName = [](int depth) {
        std::string nested;
        for (int i = 0; i < depth; ++i)
            nested += "<group>";
        nested += "<name>Deep</name>";
        for (int i = 0; i < depth; ++i)
            nested += "</group>";
        return MenuFile("<menuItem>" + nested + "</menuItem>");
    };

    // At this depth the name must be found on every platform; only the far deeper document below
    // may be refused.
    WriteRoaming(nestedName(200));
    EXPECT_EQ(PopupWith({L"Deep"}), Shape(ClickAnyFile()));

    // A DOM may refuse a document nested this deep (Wine's does); either way the
    // fixed entries follow.
    WriteRoaming(nestedName(10000));
    // The shape is taken once, so both accepted results are compared with the same click.
    const std::vector<std::wstring> shape = Shape(ClickAnyFile());
    if (RunningUnderWine())
        EXPECT_EQ(PopupWith({}), shape);
    else
        EXPECT_TRUE(shape == PopupWith({}) || shape == PopupWith({L"Deep"}));
}
}
