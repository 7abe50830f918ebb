// The registry-script reader on its own: text and replacements in, tree or error out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registration/ScriptParser.h"

namespace
{
// Values chosen to trip a reader that pastes them into the script before reading it: MODULE holds
// an apostrophe and blanks, ODD holds braces and quotes, and PERCENT looks like another
// replacement but must not be replaced again.
const ReplacementTable kReplacements = {
    {L"APPID", L"{9920D15A-E2AD-4209-A630-6A18CC2E7987}"},
    {L"MODULE", L"C:\\Users\\O'Neil\\My Tools\\LVShellExt.dll"},
    {L"ODD", L"} = s 'x' {"},
    {L"PERCENT", L"%APPID%"},
};

// The switch has no default, so a compiler can warn when a root is added to the enumeration and
// not here. The text after it serves only values outside the enumeration.
std::wstring RootText(ScriptRoot root)
{
    switch (root)
    {
    case ScriptRoot::ClassesRoot:
        return L"HKCR";
    case ScriptRoot::CurrentUser:
        return L"HKCU";
    case ScriptRoot::LocalMachine:
        return L"HKLM";
    case ScriptRoot::Users:
        return L"HKU";
    case ScriptRoot::CurrentConfig:
        return L"HKCC";
    }
    return L"?";
}

// The blank in front belongs to the mark, so a key without one is rendered as its bare path.
std::wstring MarkText(KeyMark mark)
{
    switch (mark)
    {
    case KeyMark::None:
        return L"";
    case KeyMark::NoRemove:
        return L" [NoRemove]";
    case KeyMark::ForceRemove:
        return L" [ForceRemove]";
    case KeyMark::Delete:
        return L" [Delete]";
    }
    return L" [?]";
}

// The brackets make blanks at the ends of a text visible. Numbers come out in decimal however the
// script wrote them, so 0x2A gives "d 42".
std::wstring ValueText(const ScriptValue& value)
{
    switch (value.type)
    {
    case REG_SZ:
        return L"s <" + value.text + L">";
    case REG_EXPAND_SZ:
        return L"e <" + value.text + L">";
    case REG_DWORD:
        return L"d " + std::to_wstring(value.number);
    }
    return L"type " + std::to_wstring(value.type);
}

// The tree as lines in script order: one per key, then one per value of it.
void Render(const std::vector<ScriptKey>& keys, const std::wstring& parent, std::vector<std::wstring>& lines)
{
    for (const ScriptKey& key : keys)
    {
        // Children get the full path of their parent, so a key attached at the wrong level shows
        // as a different line.
        const std::wstring path = parent + L"\\" + key.name;
        lines.push_back(path + MarkText(key.mark));
        // The default value comes first as "@", before the named values and the subkeys, wherever
        // the script placed it.
        if (key.defaultValue)
            lines.push_back(path + L" @ = " + ValueText(*key.defaultValue));
        for (const ScriptValue& value : key.values)
            lines.push_back(path + L" " + value.name + L" = " + ValueText(value));
        Render(key.subkeys, path, lines);
    }
}

// A root yields its own line even when it holds no keys: HKLM { } gives just "HKLM". Roots keep
// the order of the script.
std::vector<std::wstring> Render(const RegistryScript& script)
{
    std::vector<std::wstring> lines;
    for (const ScriptRootKey& root : script.roots)
    {
        lines.push_back(RootText(root.root));
        Render(root.keys, RootText(root.root), lines);
    }
    return lines;
}

// A script that must be read without error, and the lines that Render must make of its tree, in
// that order.
struct ValidCase
{
    const char* name;
    const wchar_t* script;
    std::vector<std::wstring> tree;
};

void PrintTo(const ValidCase& value, std::ostream* out)
{
    *out << value.name;
}

// The quoting cases are easiest to check by counting apostrophes: in s '''''' the outer two
// delimit the text and the four inside make two, hence <''>, and '''' as a name is a single
// apostrophe. With the replacements, %ODD% used as a bare word is one key name, braces and all,
// and '%PERCENT%' ends as the text %APPID%.
const ValidCase kValidCases[] = {
    {"AppIdScript",
     L"HKCR\n{\n    NoRemove AppID\n    {\n        '%APPID%' = s 'LVShellExt'\n        'LVShellExt.DLL'\n"
     L"        {\n            val AppID = s '%APPID%'\n        }\n    }\n}\n",
     {L"HKCR", L"HKCR\\AppID [NoRemove]", L"HKCR\\AppID\\{9920D15A-E2AD-4209-A630-6A18CC2E7987}",
      L"HKCR\\AppID\\{9920D15A-E2AD-4209-A630-6A18CC2E7987} @ = s <LVShellExt>", L"HKCR\\AppID\\LVShellExt.DLL",
      L"HKCR\\AppID\\LVShellExt.DLL AppID = s <{9920D15A-E2AD-4209-A630-6A18CC2E7987}>"}},
    {"ClassScriptWithAModulePathHoldingAnApostropheAndBlanks",
     L"HKCR { NoRemove CLSID { ForceRemove {D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE} = s 'Lorvane Context Menu Handler'"
     L" { InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' } } } }",
     {L"HKCR", L"HKCR\\CLSID [NoRemove]", L"HKCR\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE} [ForceRemove]",
      L"HKCR\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE} @ = s <Lorvane Context Menu Handler>",
      L"HKCR\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}\\InprocServer32",
      L"HKCR\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}\\InprocServer32 @ = s <C:\\Users\\O'Neil\\My "
      L"Tools\\LVShellExt.dll>",
      L"HKCR\\CLSID\\{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}\\InprocServer32 ThreadingModel = s <Apartment>"}},
    {"DoubledApostrophesInNamesAndData",
     L"HKCU { 'It''s' = s 'don''t' { val '''' = s '''''' } }",
     {L"HKCU", L"HKCU\\It's", L"HKCU\\It's @ = s <don't>", L"HKCU\\It's ' = s <''>"}},
    {"ReplacementValuesAreLiteralTextEvenInBareWords",
     L"HKCU { %ODD% = s %MODULE% { val Again = s '%PERCENT%' } }",
     {L"HKCU", L"HKCU\\} = s 'x' {", L"HKCU\\} = s 'x' { @ = s <C:\\Users\\O'Neil\\My Tools\\LVShellExt.dll>",
      L"HKCU\\} = s 'x' { Again = s <%APPID%>"}},
    {"DoublePercentIsOnePercentSign",
     L"HKCU { '100%%' = s '%%APPID%%' }",
     {L"HKCU", L"HKCU\\100%", L"HKCU\\100% @ = s <%APPID%>"}},
    {"RootNamesLongAndShortInAnyCase",
     L"HKEY_CLASSES_ROOT { A } hkcu { B } HKEY_LOCAL_MACHINE { } HKEY_USERS { } HKCC { C }",
     {L"HKCR", L"HKCR\\A", L"HKCU", L"HKCU\\B", L"HKLM", L"HKU", L"HKCC", L"HKCC\\C"}},
    {"KeywordsInAnyCaseAndQuotedKeywordsAsNames",
     L"HKLM { noremove A { FORCEREMOVE B VAL v = s 'x' delete C 'NoRemove' { val 'val' = S 'y' } } }",
     {L"HKLM", L"HKLM\\A [NoRemove]", L"HKLM\\A v = s <x>", L"HKLM\\A\\B [ForceRemove]", L"HKLM\\A\\C [Delete]",
      L"HKLM\\A\\NoRemove", L"HKLM\\A\\NoRemove val = s <y>"}},
    {"NumbersAndExpandableStrings",
     L"HKCU { K = d '7' { val Dec = d '4294967295' val Hex = d 0x2A val Path = e '%%TEMP%%\\x' } }",
     {L"HKCU", L"HKCU\\K", L"HKCU\\K @ = d 7", L"HKCU\\K Dec = d 4294967295", L"HKCU\\K Hex = d 42",
      L"HKCU\\K Path = e <%TEMP%\\x>"}},
    {"LinesAndTabsInsideQuotedStrings",
     L"HKCU\r\n{\r\n\tK = s 'two\r\nlines\tand a tab'\r\n}\r\n",
     {L"HKCU", L"HKCU\\K", L"HKCU\\K @ = s <two\r\nlines\tand a tab>"}},
    {"NothingButBlanks", L" \r\n\t ", {}},
};

class ValidScriptTest : public ::testing::TestWithParam<ValidCase>
{
};

TEST_P(ValidScriptTest, ReadsTheTree)
{
    const ScriptParseResult result = ParseRegistryScript(GetParam().script, kReplacements);
    // Stops here on an error, so that the message and its line are shown rather than a comparison
    // with a tree that was not read.
    ASSERT_FALSE(result.error) << "line " << result.error->line << ": " << result.error->message;
    EXPECT_EQ(GetParam().tree, Render(result.script));
}

INSTANTIATE_TEST_SUITE_P(ScriptParser, ValidScriptTest, ::testing::ValuesIn(kValidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A script that must be refused, and the line, counted from 1, that the error must name.
struct MalformedCase
{
    const char* name;
    const wchar_t* script;
    unsigned line;
};

void PrintTo(const MalformedCase& value, std::ostream* out)
{
    *out << value.name;
}

const MalformedCase kMalformedCases[] = {
    {"MissingCloseBrace", L"HKCR\n{\n  A\n  {\n    B\n  }\n", 7},
    {"ExtraCloseBrace", L"HKCR { A }\n}", 2},
    {"RootWithoutBraces", L"HKCR A", 1},
    {"UnknownRoot", L"HKEY_SOMEWHERE { A }", 1},
    {"QuotedRoot", L"'HKCR' { A }", 1},
    {"UnterminatedQuote", L"HKCR { A = s 'open }\n}\n", 1},
    {"UnknownValueType", L"HKCR {\n A = x 'data' }", 2},
    {"BinaryValueTypeIsNotSupported", L"HKCR { A { val V = b '00' } }", 1},
    {"ValueWithoutEquals", L"HKCR { A {\n val V s 'data' } }", 2},
    {"EqualsWithoutType", L"HKCR { A = }", 1},
    {"TypeWithoutData", L"HKCR { A { val V = s } }", 1},
    {"DefaultValueTwice", L"HKCR { A = s 'x' = s 'y' }", 1},
    {"ValueAtTheRoot", L"HKCR { val V = s 'x' }", 1},
    {"UnknownReplacement", L"HKCR { '%NOPE%' }", 1},
    {"UnterminatedReplacementInQuotes", L"HKCR { '%APPID' }", 1},
    {"UnterminatedReplacementInAWord", L"HKCR { %APPID }", 1},
    {"BraceGluedToAName", L"HKCR { A {\n B} }", 2},
    {"OpenBraceGluedToAName", L"HKCR { A{ } }", 1},
    {"QuoteGluedToABrace", L"HKCR { 'A'{ } }", 1},
    {"ApostropheInsideAWord", L"HKCR { O'Neil }", 1},
    {"NotANumber", L"HKCR { A = d 'twelve' }", 1},
    {"NumberOver32Bits", L"HKCR { A = d 4294967296 }", 1},
    {"EmptyHexNumber", L"HKCR { A = d 0x }", 1},
    {"BackslashInAKeyName", L"HKCR { 'A\\B' }", 1},
    {"EmptyKeyName", L"HKCR { '' }", 1},
    {"KeywordAsABareName", L"HKCR { NoRemove val }", 1},
    {"DeletedKeyWithAValue", L"HKCR { Delete A = s 'x' }", 1},
    {"DeletedKeyWithSubkeys", L"HKCR { Delete A { B } }", 1},
};

class MalformedScriptTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedScriptTest, IsRefusedWithTheLineOfTheFault)
{
    // The same replacements as for the valid scripts, so '%NOPE%' is refused as an unknown name
    // and not for want of a table.
    const ScriptParseResult result = ParseRegistryScript(GetParam().script, kReplacements);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(GetParam().line, result.error->line) << std::wstring(result.error->message);
    EXPECT_FALSE(result.error->message.empty());
    // A refused script yields no partial tree, so a caller cannot apply the part before the fault
    // by mistake.
    EXPECT_TRUE(result.script.roots.empty());
}

INSTANTIATE_TEST_SUITE_P(ScriptParser, MalformedScriptTest, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParser, KeyNamesLongerThanTheRegistryAllowsAreRefused)
{
    // Checks both sides of the limit: 255 characters are accepted, and the extra k in the second
    // script makes 256.
    const std::wstring longest(255, L'k');
    EXPECT_FALSE(ParseRegistryScript(L"HKCU { " + longest + L" }", {}).error);
    EXPECT_TRUE(ParseRegistryScript(L"HKCU { " + longest + L"k }", {}).error);
}
}
