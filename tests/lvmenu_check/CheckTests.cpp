// `lvmenu check FILE` run as a process: what it says about each kind of content the
// handler ignores or reads otherwise, on which line, how severe, and its exit status.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commands/ScriptRequest.h"
#include "shellhost/TempFolder.h"
#include "win/FileBytes.h"
#include "win/Win32Handles.h"
#include "support/CaseBuilder.h"
#include "support/ConsoleProgram.h"

namespace
{
// Runs lvmenu.exe on small definition files written to a temporary folder and compares what it
// prints and its exit status with tables of cases. RunCheck starts the process and parses its
// output into findings and other lines; ExpectFindings then matches those, in order, against the
// ExpectedFinding entries of a case. The case types are filled by chained setters, so a row names
// only what differs from the defaults. Further tests compare the check with Windows' own splitting
// of a command line, and run it over the sample definition and the examples GuideExamples cuts out
// of the guide.
struct ExpectedFinding
{
    long line = 0; // 0: the finding names no line
    std::wstring severity;
    std::wstring message; // a part of the message
    std::wstring fix;     // a part of the one-line fix
};

// An error or a warning at that line (0: none), whose message and one-line fix hold
// those parts.
ExpectedFinding Error(long line, std::wstring message, std::wstring fix)
{
    // The severity must be the very word the program prints, since ExpectFindings compares it for
    // equality, while message and fix are only searched for.
    return {line, L"error", std::move(message), std::move(fix)};
}

ExpectedFinding Warning(long line, std::wstring message, std::wstring fix)
{
    return {line, L"warning", std::move(message), std::move(fix)};
}

// A file's bytes, and what checking it finds and exits with.
struct LintCase : CaseBuilder<LintCase>
{
    const char* what = "";
    std::string xml;
    // Stays 0 for a case that expects warnings alone: without --strict only an error changes the
    // exit status.
    DWORD exitCode = 0;
    // In the order the program prints them, which ExpectFindings relies on; in the tables below
    // the lines never go backwards.
    std::vector<ExpectedFinding> findings;

    LintCase& ExitsWith(DWORD code) { return Set(&LintCase::exitCode, code); }
    LintCase& Finds(std::vector<ExpectedFinding> expected) { return Set(&LintCase::findings, std::move(expected)); }
};

// The file checked finds nothing and exits with 0, unless the case says otherwise.
LintCase Lint(const char* what, std::string xml)
{
    // The chain works on a temporary and ends in a reference to it. Returning by value copies the
    // case out before the temporary is destroyed, so the return type must not become a reference.
    return LintCase{}.Set(&LintCase::what, what).Set(&LintCase::xml, std::move(xml));
}

struct Finding
{
    // 0 when the printed finding carried no line number, the same convention as ExpectedFinding,
    // so the two can be compared directly.
    long line;
    std::wstring severity;
    // All that follows the severity, message and fix still joined; ExpectFindings splits them at "
    // Fix: ".
    std::wstring text;
};

struct CheckOutput
{
    DWORD exitCode;
    std::vector<Finding> findings;
    // Whole lines, with the file name still in front, so that a test can check how the summary
    // line starts.
    std::vector<std::wstring> otherLines;
};

// Splits what `lvmenu check` printed for the file into "FILE[:LINE]: severity: text"
// findings and every other line (the summary, messages about the file itself).
CheckOutput RunCheck(const std::wstring& file, const std::wstring& options = L"")
{
    // The options are joined directly to the quoted file name, so a caller must end them with a
    // blank, as in "--strict ". Without it the option and the path would run together into one
    // argument.
    const ProgramRun run = RunConsoleProgram(L"lvmenu.exe", L"check " + options + QuoteArgument(file));
    CheckOutput result = {run.exitCode, {}, {}};
    size_t start = 0;
    while (start < run.output.size())
    {
        // The last line may lack its newline; it then ends where the output ends. Setting start
        // past that end finishes the loop, so no text is lost and no empty line is added.
        size_t end = run.output.find(L'\n', start);
        if (end == std::wstring::npos)
            end = run.output.size();
        const std::wstring line = run.output.substr(start, end - start);
        start = end + 1;

        // One character more than the file name is compared, so the colon has to follow it. A line
        // shorter than that simply compares unequal. The name must be printed exactly as it was
        // passed, or every finding would land in otherLines.
        if (line.compare(0, file.size() + 1, file + L":") != 0)
        {
            result.otherLines.push_back(line);
            continue;
        }
        // Cutting by the length of the file name, not at the first colon, matters because a full
        // Windows path holds a colon of its own after the drive letter.
        std::wstring rest = line.substr(file.size() + 1);
        long number = 0;
        const size_t digits = rest.find_first_not_of(L"0123456789");
        // Takes a line number only if digits come first and a colon ends them. "FILE:3: error:
        // text" leaves "3: error: text", so digits is 1, number becomes 3 and rest becomes "
        // error: text". "FILE: error: text" leaves a leading blank, so digits is 0, and number
        // stays 0 with rest untouched.
        if (digits != 0 && digits != std::wstring::npos && rest[digits] == L':')
        {
            number = std::stol(rest.substr(0, digits));
            rest = rest.substr(digits + 1);
        }
        bool matched = false;
        for (const wchar_t* severity : {L"error", L"warning"})
        {
            // The blank in front is what remains after the colon of either form, with or without a
            // line number. The summary, such as " 1 error, 1 warning; ...", starts with a count
            // instead of a severity, so it matches neither prefix.
            const std::wstring prefix = std::wstring(L" ") + severity + L": ";
            if (rest.compare(0, prefix.size(), prefix) == 0)
            {
                // The two prefixes differ in their first letter, so at most one of them matches
                // and a line is added once.
                result.findings.push_back({number, severity, rest.substr(prefix.size())});
                matched = true;
            }
        }
        // Keeps a line with the file's name but no known severity instead of dropping it. A
        // finding printed with a new severity would therefore show up as an extra line and fail
        // the tests that expect the summary alone.
        if (!matched)
            result.otherLines.push_back(line);
    }
    return result;
}

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\n";
    return text;
}

// Compares position by position: finding i must match expected[i] in line and severity, and hold
// its message part before the fix and its fix part after it. An ASSERT that fails here leaves only
// this function; the calling test goes on with its next check or case.
void ExpectFindings(const CheckOutput& output, const std::vector<ExpectedFinding>& expected)
{
    // The counts must agree before the loop, which indexes output.findings by positions of
    // expected. An extra finding fails here too, so a case lists every finding its file brings.
    ASSERT_EQ(expected.size(), output.findings.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const Finding& actual = output.findings[i];
        // Adds the finding's full text to each failure below, since the comparisons that follow
        // search only for parts and would not show the whole.
        SCOPED_TRACE(::testing::Message() << "finding " << i << ": " << actual.text);
        EXPECT_EQ(expected[i].line, actual.line);
        EXPECT_EQ(expected[i].severity, actual.severity);
        // The first " Fix: " divides the text. Searching each half on its own keeps a phrase of
        // the advice from passing as part of the message, and the other way round.
        const size_t fix = actual.text.find(L" Fix: ");
        // Stops here if the finding has no fix, because substr would throw when given npos as its
        // start below.
        ASSERT_NE(std::wstring::npos, fix);
        // Each sentence ends in one mark: "did you mean <help>? Fix:", never "?. Fix:".
        EXPECT_EQ(std::wstring::npos, actual.text.find(L"?.")) << "doubled punctuation";
        // Three dots are allowed, as in (/runScript "..."); a fourth would be a full stop added
        // after an ellipsis.
        EXPECT_EQ(std::wstring::npos, actual.text.find(L"....")) << "doubled punctuation";
        EXPECT_NE(std::wstring::npos, actual.text.substr(0, fix).find(expected[i].message))
            << "message lacks: " << expected[i].message;
        // This half starts with the blank before "Fix:", so an expected part may itself begin with
        // "Fix: ", and many in the table do, to pin the start of the advice.
        EXPECT_NE(std::wstring::npos, actual.text.substr(fix).find(expected[i].fix))
            << "fix lacks: " << expected[i].fix;
    }
}

// Each case is a complete file with all of its findings, so a new kind of finding can also change
// cases written for another kind.
TEST(LvmenuCheck, EachKindOfFinding)
{
    const LintCase cases[] = {
        Lint("entry names in another letter case or with a prefix",
             Lines({"<menu>",
                    "  <MenuItem><name>A</name><target>a</target></MenuItem>",
                    "  <x:separator xmlns:x=\"urn:example\"/>",
                    "  <menuItem><name>B</name><target>b</target></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"<MenuItem> is not an entry", L"Fix: rename it menuItem."),
                    Error(3, L"<x:separator> is not an entry", L"Fix: rename it separator.")}),
        Lint("entries nested below other elements",
             Lines({"<menu>",
                    "  <group>",
                    "    <menuItem><name>A</name><target>a</target></menuItem>",
                    "  </group>",
                    "  <menuItem><name>B</name><target>b</target>",
                    "    <separator/>",
                    "  </menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Warning(2,
                            L"<group> is not an entry: the handler takes only menuItem and separator from directly "
                            L"inside <menu> and passes over every other element",
                            L"Fix: remove the <group> tags, so that the entries inside stand directly inside <menu>."),
                    Error(3, L"<menuItem> inside <group> is not an entry", L"directly inside <menu>"),
                    Error(6, L"<separator> inside <menuItem> is not an entry", L"directly inside <menu>")}),
        Lint("text values inside a separator",
             Lines({"<menu>",
                    "  <separator>",
                    "    <name>Line</name>",
                    "    <target>t</target>",
                    "    <arguments>a</arguments>",
                    "    <help>h</help>",
                    "  </separator>",
                    "</menu>"}))
            .Finds({Warning(3, L"<name> inside a separator is ignored", L"make the entry a menuItem"),
                    Warning(4, L"<target> inside a separator is ignored", L"make the entry a menuItem"),
                    Warning(5, L"<arguments> inside a separator is ignored", L"make the entry a menuItem"),
                    Warning(6, L"<help> inside a separator is ignored", L"make the entry a menuItem")}),
        Lint("scope words other than Files, Directories and All; no text reads as All",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>a</target><scope>files</scope></menuItem>",
                    "  <menuItem><name>B</name><target>b</target><scope>Folders</scope></menuItem>",
                    "  <menuItem><name>C</name><target>c</target><scope min=\"2\"/></menuItem>",
                    "</menu>"}))
            .Finds({Warning(2, L"scope \"files\" is not Files, Directories or All, so the handler reads it as All",
                            L"Fix: write Files."),
                    Warning(3, L"scope \"Folders\"", L"Fix: write Files, Directories or All.")}),
        Lint("counts that are not plain whole numbers, read as the handler reads them, and the count meant",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>a</target>",
                    "    <scope min=\"1.5\" max=\"two\">Files</scope>",
                    "  </menuItem>",
                    "  <menuItem><name>B</name><target>b</target>",
                    "    <scope min=\" 2 \" max=\"0x10\">All</scope>",
                    "  </menuItem>",
                    "  <menuItem><name>C</name><target>c</target>",
                    "    <scope min=\"&gt;= 2\" max=\"20 files\">Files</scope>",
                    "  </menuItem>",
                    "  <menuItem><name>D</name><target>d</target><scope max=\"0b11\"/></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Warning(3, L"min \"1.5\" is not a plain whole number; the handler reads it as 1",
                            L"Fix: write the count in decimal digits alone."),
                    Warning(3, L"max \"two\" is not a plain whole number; the handler reads it as no upper bound",
                            L"Fix: write the count in decimal digits alone, or leave max out."),
                    Warning(6, L"max \"0x10\" is not a plain whole number; the handler reads it as 0",
                            L"Fix: write max=\"16\"."),
                    Error(6, L"max 0 is below min 2", L"make max at least as large as min"),
                    Warning(9, L"min \">= 2\" is not a plain whole number; the handler reads it as no lower bound",
                            L"Fix: write min=\"2\"."),
                    Warning(9, L"max \"20 files\" is not a plain whole number; the handler reads it as 20",
                            L"Fix: write max=\"20\"."),
                    Warning(11, L"max \"0b11\" is not a plain whole number; the handler reads it as 0",
                            L"Fix: write max=\"3\".")}),
        Lint("bounds that no selection meets; -1 is no bound",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>a</target><scope min=\"3\" max=\"2\">Files</scope></menuItem>",
                    "  <menuItem><name>B</name><target>b</target><scope max=\"-5\"/></menuItem>",
                    "  <menuItem><name>C</name><target>c</target><scope min=\"-1\" max=\"-1\"/></menuItem>",
                    "  <separator><scope min=\"4\" max=\"2\">Directories</scope></separator>",
                    "  <menuItem><name>E</name><target>e</target><scope min=\"99999999999\">Files</scope></menuItem>",
                    "  <menuItem><name>F</name><target>f</target><scope min=\"-5\" max=\"0\"/></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"max 2 is below min 3", L"make max at least as large as min"),
                    Error(3, L"max -5 is negative", L"leave max out for no upper bound"),
                    Error(5, L"max 2 is below min 4", L"make max at least as large as min"),
                    Error(6,
                          L"min \"99999999999\" is read as 2147483647, the most the handler's count of selected items "
                          L"can reach, and no selection holds that many items, so the entry never shows",
                          L"Fix: write the least number of items the entry is for, or leave min out.")}),
        Lint("a mask with a backslash or a slash never matches a name; an empty one matches only a drive root",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>a</target>",
                    "    <mask>C:\\Photos\\*.jpg</mask>",
                    "  </menuItem>",
                    "  <separator><mask></mask></separator>",
                    "  <menuItem><name>B</name><target>b</target><mask/><scope>Files</scope></menuItem>",
                    "  <menuItem><name>C</name><target>c</target><mask>Photos/*.png</mask></menuItem>",
                    "  <menuItem><name>D</name><target>d</target><mask/><scope>Directories</scope></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds(
                {Error(3, L"mask \"C:\\Photos\\*.jpg\" holds a backslash", L"Fix: write only the name pattern, *.jpg."),
                 Warning(5, L"mask is empty", L"leave mask out, or write *.*"),
                 Error(6,
                       L"mask is empty, and an empty mask matches only an empty name, which only a drive root has; a "
                       L"drive root is a folder, and scope Files admits no folder, so the entry never shows",
                       L"leave mask out, or write *.*"),
                 Error(7, L"mask \"Photos/*.png\" holds a slash, which no file or folder name on Windows holds",
                       L"Fix: write only the name pattern, *.png."),
                 Warning(8, L"mask is empty, and an empty mask matches only an empty name (a drive root)",
                         L"leave mask out, or write *.*")}),
        Lint("menu items without a name or a target",
             Lines({"<menu>",
                    "  <menuItem><target>a</target></menuItem>",
                    "  <menuItem><name>B</name></menuItem>",
                    "  <menuItem><name>C</name><target></target></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds(
                {Error(2, L"menu item has no <name>", L"<name>text</name>"),
                 Error(3, L"menu item \"B\" has no <target>, so picking it runs nothing", L"<target>script</target>"),
                 Error(4, L"menu item \"C\" has an empty <target>", L"<target>script</target>")}),
        Lint("repeated values, where only the first in document order counts",
             Lines({"<menu>",
                    "  <menuItem>",
                    "    <name>A</name>",
                    "    <target>a</target>",
                    "    <details><name>B</name></details>",
                    "  </menuItem>",
                    "  <separator>",
                    "    <mask>*.txt</mask>",
                    "    <mask>*.log</mask>",
                    "  </separator>",
                    "</menu>"}))
            .Finds(
                {Warning(5, L"another <name> is ignored: the handler reads only the first one, on line 3",
                         L"remove it"),
                 Warning(
                     5, L"<details> is not read: the handler knows no such value, though it reads the values inside it",
                     L"Fix: remove the <details> tags, keeping what is inside them."),
                 Warning(9, L"another <mask> is ignored: the handler reads only the first one, on line 8",
                         L"remove it")}),
        Lint("value and count names in another letter case, and counts away from the scope",
             Lines({"<menu>",
                    "  <menuItem max=\"1\">",
                    "    <name>A</name>",
                    "    <Target>a</Target>",
                    "    <scope Max=\"2\">Files</scope>",
                    "  </menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"menu item \"A\" has no <target>", L"<target>script</target>"),
                    Warning(2, L"max on <menuItem> is ignored", L"onto the entry's <scope> element"),
                    Warning(4, L"<Target> is not read", L"Fix: rename it target."),
                    Warning(5, L"attribute Max of <scope> is not read", L"Fix: rename it max.")}),
        Lint("an entry as the document element",
             Lines({"<menuItem>", "  <name>A</name>", "  <target>a</target>", "</menuItem>"}))
            .ExitsWith(1)
            .Finds({Error(1, L"<menuItem> is the outermost element", L"such as <menu>")}),
        Lint("a document without entries", Lines({"<menu>", "  <item/>", "</menu>"}))
            .Finds({Warning(1, L"<menu> holds no menuItem or separator", L"add entries"),
                    Warning(2, L"<item> is not an entry", L"Fix: remove it, or make it a menuItem or a separator.")}),
        Lint("a file that is not well-formed",
             Lines({"<menu>", "  <menuItem>", "    <name>A</nmae>", "  </menuItem>", "</menu>"}))
            .ExitsWith(1)
            .Finds(
                {Error(3, L"not well-formed XML: the end tag </nmae> does not close <name>, which is open since line 3",
                       L"close <name> with </name> before it, or remove </nmae>")}),
        // Wine's parser names the line before, where the white space before the tag starts.
        Lint("an end tag in other letter case on a line of its own",
             Lines({"<menu>",
                    "  <menuItem>",
                    "    <name>A</name>",
                    "    <target>a</target>",
                    "    <help>b</help>",
                    "  </menuitem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(6,
                          L"not well-formed XML: the end tag </menuitem> does not close <menuItem>, which is open "
                          L"since line 2 (the names of start and end tags must match exactly); the parser says: ",
                          L"Fix: write </menuItem>, in the letter case of the start tag.")}),
        Lint("a stray end tag after blank lines",
             Lines({"<menu>", "  <menuItem>", "    <name>A</name>", "  </menuItem>", "", "", "", "</menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(8, L"the end tag </menuItem> does not close <menu>, which is open since line 1",
                          L"Fix: close <menu> with </menu> before it, or remove </menuItem>.")}),
        // Windows' XML service, told to refuse document types, does not load the file;
        // Wine's does, and reads the entries.
        Lint("a document type declaration",
             Lines({"<?xml version=\"1.0\"?>",
                    "<!DOCTYPE menu>",
                    "<menu>",
                    "  <menuItem><name>A</name><target>a</target></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2,
                          L"<!DOCTYPE> declares a document type, which the handler has Windows' XML service refuse, so "
                          L"on Windows the handler does not load this file and looks for its next copy instead",
                          L"Fix: remove the <!DOCTYPE ...> declaration.")}),
        Lint("a bare &: the advice first, the parser's words after it",
             Lines({"<menu>", "  <menuItem>", "    <name>A & B</name>", "  </menuItem>", "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(3, L"not well-formed XML: a & that starts no entity such as &amp; or &lt;; the parser says: ",
                          L"Fix: write &amp; for each & in text or attribute values.")}),
        Lint("a file in another encoding that declares none",
             Lines({"<menu>", "  <menuItem><name>Caf\xE9</name><target>c</target></menuItem>", "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"the file is not UTF-8, and declares no other encoding; the parser says: ",
                          L"Fix: save the file as UTF-8.")}),
        Lint("a list in a mask",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>a</target><mask>*.jpg;*.png</mask></menuItem>",
                    "  <separator><mask>*.txt, *.log</mask></separator>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"mask \"*.jpg;*.png\" is a list, but a mask is one pattern",
                          L"Fix: give each pattern an entry of its own: <mask>*.jpg</mask>, <mask>*.png</mask>."),
                    Error(3, L"mask \"*.txt, *.log\" is a list", L"<mask>*.txt</mask>, <mask>*.log</mask>.")}),
        Lint("double quotes in target and arguments, which Lorvane.exe splits otherwise",
             Lines({"<menu>",
                    "  <menuItem><name>A</name>",
                    "    <target>\"C:\\Scripts\\convert-images\"</target>",
                    "    <arguments>--size \"800 600\"</arguments>",
                    "  </menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(3,
                          L"<target> holds a double quote, but the handler passes it to Lorvane.exe between quotes of "
                          L"its own (/runScript \"...\")",
                          L"Fix: remove the double quotes: the handler quotes the value itself."),
                    Warning(4,
                            L"<arguments> holds a double quote, but the handler passes it to Lorvane.exe between "
                            L"quotes of its own (/scriptArguments \"...\")",
                            L"Fix: remove the double quotes")}),
        Lint("a variable in arguments, which is not expanded; in target it is",
             Lines({"<menu>",
                    "  <menuItem><name>A</name><target>%USERPROFILE%\\a</target>",
                    "    <arguments>%TEMP% 100%</arguments>",
                    "  </menuItem>",
                    "</menu>"}))
            .Finds({Warning(3,
                            L"<arguments> holds %TEMP%, which is passed on as written: the handler expands environment "
                            L"variables in <target>, not in <arguments>",
                            L"Fix: write the value itself, or let the script read the variable.")}),
        Lint("attributes on entries",
             Lines({"<menu>",
                    "  <menuItem name=\"A\"><name>A</name><target>a</target></menuItem>",
                    "  <separator id=\"s1\"/>",
                    "</menu>"}))
            .Finds({Warning(2,
                            L"attribute name of <menuItem> is ignored: the handler reads an entry's values only from "
                            L"the elements inside it",
                            L"Fix: write it as an element inside the entry, <name>...</name>."),
                    Warning(3, L"attribute id of <separator> is ignored", L"Fix: remove it.")}),
        Lint("unknown elements a letter or two from a value name",
             Lines({"<menu>",
                    "  <menuItem>",
                    "    <name>A</name>",
                    "    <targt>a</targt>",
                    "    <argument>1</argument>",
                    "    <Help>h</Help>",
                    "    <details>not near any value</details>",
                    "  </menuItem>",
                    "  <separator><scoep>Files</scoep></separator>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(2, L"menu item \"A\" has no <target>", L"<target>script</target>"),
                    Warning(4, L"<targt> is not read: the handler knows no such value; did you mean <target>?",
                            L"Fix: rename it target."),
                    Warning(5, L"<argument> is not read: the handler knows no such value; did you mean <arguments>?",
                            L"Fix: rename it arguments."),
                    Warning(6, L"<Help> is not read: the handler reads only <help>", L"Fix: rename it help."),
                    Warning(7, L"<details> is not read: the handler knows no such value", L"Fix: remove it."),
                    Warning(9, L"<scoep> is not read: the handler knows no such value; did you mean <scope>?",
                            L"Fix: rename it scope.")}),
        Lint("unknown elements inside entries, with the value a longer name holds",
             Lines({"<menu>",
                    "  <menuItem>",
                    "    <name>A</name>",
                    "    <target>a</target>",
                    "    <helptext>Does A</helptext>",
                    "    <icon>a.ico</icon>",
                    "  </menuItem>",
                    "  <separator><fileMask>*.txt</fileMask></separator>",
                    "</menu>"}))
            .Finds({Warning(5, L"<helptext> is not read: the handler knows no such value; did you mean <help>?",
                            L"Fix: rename it help."),
                    Warning(6, L"<icon> is not read: the handler knows no such value", L"Fix: remove it."),
                    Warning(8, L"<fileMask> is not read: the handler knows no such value; did you mean <mask>?",
                            L"Fix: rename it mask.")}),
        Lint("unknown elements under the root: misspelt entries, wrappers, anything else",
             Lines({"<menu>",
                    "  <seperator/>",
                    "  <menuItems><name>A</name><target>a</target></menuItems>",
                    "  <item><name>B</name><target>b</target></item>",
                    "  <items>",
                    "    <menuItem><name>C</name><target>c</target></menuItem>",
                    "  </items>",
                    "  <menuItem><name>D</name><target>d</target></menuItem>",
                    "</menu>"}))
            .ExitsWith(1)
            .Finds({Warning(2,
                            L"<seperator> is not an entry: the handler takes only menuItem and separator from directly "
                            L"inside <menu> and passes over every other element; did you mean <separator>?",
                            L"Fix: rename it separator."),
                    Warning(3,
                            L"<menuItems> is not an entry: the handler takes only menuItem and separator from directly "
                            L"inside <menu> and passes over every other element; did you mean <menuItem>?",
                            L"Fix: rename it menuItem."),
                    Warning(4, L"<item> is not an entry", L"Fix: remove it, or make it a menuItem or a separator."),
                    Warning(5, L"<items> is not an entry",
                            L"Fix: remove the <items> tags, so that the entries inside stand directly inside <menu>."),
                    Error(6, L"<menuItem> inside <items> is not an entry", L"directly inside <menu>")}),
        Lint("a single & before a letter or digit marks a keyboard shortcut; any other vanishes; && is a literal &",
             Lines({"<menu>",
                    "  <menuItem><name>Copy &amp; rename</name><target>a</target></menuItem>",
                    "  <menuItem><name>Fish &amp;&amp; Chips</name><target>b</target></menuItem>",
                    "  <menuItem><name>Save &amp;&amp;&amp;Close</name><target>c</target></menuItem>",
                    "  <menuItem><name>&amp;Resize photos</name><target>d</target></menuItem>",
                    "  <menuItem><name>Page &amp;2</name><target>e</target></menuItem>",
                    "  <menuItem><name>Notes&amp;</name><target>f</target></menuItem>",
                    "  <menuItem><name>&amp;(draft)</name><target>g</target></menuItem>",
                    "  <menuItem><name>&amp;Save &amp;As</name><target>h</target></menuItem>",
                    "</menu>"}))
            .Finds({Warning(2,
                            L"name \"Copy & rename\" holds a single & before a blank, which Windows does not show: it "
                            L"takes a single & as the mark of a keyboard shortcut, and the menu shows \"Copy  rename\"",
                            L"Fix: write && for a & that shows (&amp;&amp; in the file)."),
                    Warning(7, L"name \"Notes&\" holds a single & at its end", L"Fix: write && for a & that shows"),
                    Warning(8, L"name \"&(draft)\" holds a single & before (", L"Fix: write && for a & that shows"),
                    Warning(9, L"name \"&Save &As\" marks 2 keyboard shortcuts (S, A), but a menu item has one",
                            L"Fix: keep one & before the shortcut letter")}),
        // Windows then moves between the two on the key instead of picking one.
        Lint("one shortcut letter for two entries of the popup, unless one is for files and the other for folders",
             Lines({"<menu>",
                    "  <menuItem><name>&amp;Resize photos</name><target>a</target></menuItem>",
                    "  <menuItem><name>&amp;Open photos</name><target>b</target><scope>Files</scope></menuItem>",
                    "  <menuItem><name>&amp;Open folder</name><target>c</target><scope>Directories</scope></menuItem>",
                    "  <menuItem><name>&amp;rename</name><target>d</target></menuItem>",
                    "</menu>"}))
            .Finds({Warning(5,
                            L"shortcut r of \"&rename\" is also that of \"&Resize photos\" on line 2: where both show, "
                            L"pressing r moves between them instead of picking one",
                            L"Fix: give one of them another shortcut letter.")}),
        Lint(
            "a backslash at the end of target or arguments escapes the handler's closing quote",
            Lines({"<menu>",
                   "  <menuItem><name>A</name>",
                   "    <target>C:\\Scripts\\</target>",
                   "    <arguments>/out C:\\Out\\</arguments>",
                   "  </menuItem>",
                   "  <menuItem><name>B</name><target>C:\\Scripts\\b</target><arguments>C:\\Out\\\\</arguments></menuItem>",
                   "</menu>"}))
            .ExitsWith(1)
            .Finds({Error(3,
                          L"<target> ends in a backslash, which escapes the quote the handler closes it with "
                          L"(/runScript \"...\\\"), so Lorvane.exe receives its switches that follow inside the value",
                          L"Fix: remove the backslash at the end."),
                    Error(4,
                          L"<arguments> ends in a backslash, which escapes the quote the handler closes it with "
                          L"(/scriptArguments \"...\\\")",
                          L"Fix: remove the backslash at the end, or write it twice (\\\\).")}),
        Lint("an empty file", "")
            .ExitsWith(1)
            .Finds({Error(0, L"not well-formed XML: the file is empty", L"well-formed")}),
        Lint("everything the handler reads as written, with ignored comments and text",
             Lines({"<?xml version='1.0' encoding='utf-8'?>",
                    "<!-- <menuItem> in a comment is no entry -->",
                    "<menu>",
                    "  <menuItem>",
                    "    <name>Resize photos</name>",
                    "    <target>%USERPROFILE%\\Scripts\\resize-photos</target>",
                    "    <arguments>800 600</arguments>",
                    "    <help>Makes smaller copies of the selected photos</help>",
                    "    <mask>*.jpg</mask>",
                    "    <scope min='1' max=' 20'>Files</scope>",
                    "  </menuItem>",
                    "  <separator><scope>Files</scope></separator>",
                    "  <menuItem>",
                    "    <name>Archive folder</name>",
                    "    <target>C:\\Scripts\\archive-folder</target>",
                    "    <scope max='1'>Directories</scope>",
                    "  </menuItem>",
                    "  stray text",
                    "</menu>"}))
            .Finds({}),
    };

    // One folder serves all cases, and each case writes its content under the same file name. A
    // run has ended by the time RunCheck returns, as it hands back the exit status, so the next
    // case can write the file again.
    TempFolder folder;
    for (const LintCase& c : cases)
    {
        // The cases share one test, so the description is what tells in a failure which of them
        // failed.
        SCOPED_TRACE(c.what);
        const std::wstring file = folder.AddFile(L"ShellMenu.xml", c.xml);
        const CheckOutput output = RunCheck(file);
        EXPECT_EQ(c.exitCode, output.exitCode);
        // A mismatch inside does not end the loop: the summary below is still checked, and the
        // later cases still run.
        ExpectFindings(output, c.findings);
        // An ASSERT, since the next line reads the first element, which an empty vector does not
        // have. If it fails, it ends the whole test and the remaining cases do not run.
        ASSERT_EQ(1u, output.otherLines.size()) << "the summary alone";
        // Position 0 means that the line starts with the file name, a colon and a blank, with no
        // line number between: the summary speaks of the whole file.
        EXPECT_EQ(0u, output.otherLines[0].find(file + L": ")) << output.otherLines[0];
    }
}

// The summary line follows the findings: "FILE: N errors, M warnings; ...".
TEST(LvmenuCheck, SummaryCountsFindings)
{
    TempFolder folder;
    // The one menu item brings both counts: it has no target, which is an error, and its scope
    // "files" is a warning. The separator adds nothing but its place in the number of entries
    // checked.
    const std::wstring file = folder.AddFile(
        L"ShellMenu.xml",
        Lines({"<menu>", "  <menuItem><name>A</name><scope>files</scope></menuItem>", "  <separator/>", "</menu>"}));
    // Reads the raw output instead of using RunCheck, because the match below includes the newline
    // that RunCheck takes off.
    const ProgramRun run = RunConsoleProgram(L"lvmenu.exe", L"check " + QuoteArgument(file));
    EXPECT_EQ(1u, run.exitCode);
    // Counts of one must use the singular, "1 error" and "1 menu item". The newline at the end of
    // the expected text shows that nothing follows on that line.
    EXPECT_NE(std::wstring::npos,
              run.output.find(file + L": 1 error, 1 warning; 1 menu item and 1 separator checked.\n"))
        << run.output;
}

// A save that replaces the file holds it open with delete access, sharing every kind:
// the check still reads it whole, and names each finding's line.
TEST(LvmenuCheck, FileThatASaveHoldsIsCheckedWithItsLines)
{
    TempFolder folder;
    const std::wstring file = folder.AddFile(
        L"ShellMenu.xml", Lines({"<menu>", "  <separator/>", "  <menuItem><name>A</name><scope>files</scope></menuItem>",
                                 "</menu>"}));
    // DELETE access is the point of this handle. Windows lets a second open succeed only if it
    // shares the access that existing handles hold, so a reader that does not pass
    // FILE_SHARE_DELETE gets a sharing violation here. The share flags on this side allow
    // everything, so that a refusal could only come from what the reader asks for.
    const FileHandle save(::CreateFileW(file.c_str(), GENERIC_READ | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    // Without the open handle the run below would check an ordinary file and prove nothing about
    // sharing.
    ASSERT_TRUE(save);
    // save stays open until the test ends, so the file is held during the whole run.
    const CheckOutput output = RunCheck(file);
    EXPECT_EQ(1u, output.exitCode);
    ExpectFindings(output, {Error(3, L"has no <target>", L""), Warning(3, L"files", L"")});
}

// A file checked without --strict and with it, and the exit status of each.
struct StrictCase : CaseBuilder<StrictCase>
{
    // Shown through SCOPED_TRACE when a check of the case fails.
    const char* what = "";
    std::string xml;
    DWORD plain = 0;
    // Independent of plain: a case with an error has to set both, since nothing derives one status
    // from the other.
    DWORD strict = 0;

    StrictCase& ExitsWith(DWORD code) { return Set(&StrictCase::plain, code); }
    StrictCase& ExitsStrictWith(DWORD code) { return Set(&StrictCase::strict, code); }
};

// Both exit with 0 unless the case says otherwise.
StrictCase BothWays(const char* what, std::string xml)
{
    // Returned by value for the same reason as in Lint: the setters hand back a reference to a
    // temporary that ends with this statement.
    return StrictCase{}.Set(&StrictCase::what, what).Set(&StrictCase::xml, std::move(xml));
}

// --strict, for deployment guards: a warning fails as an error does.
TEST(LvmenuCheck, StrictFailsOnWarningsToo)
{
    // Each case holds at most one fault, which the count of findings in the loop depends on. The
    // last case shows that a correctly marked shortcut is not even a warning, so --strict accepts
    // it.
    const StrictCase cases[] = {
        BothWays("clean", Lines({"<menu><menuItem><name>A</name><target>a</target></menuItem></menu>"})),
        BothWays("a warning",
                 Lines({"<menu><menuItem><name>A</name><target>a</target><scope>files</scope></menuItem></menu>"}))
            .ExitsStrictWith(1),
        BothWays("an error", Lines({"<menu><menuItem><name>A</name></menuItem></menu>"}))
            .ExitsWith(1)
            .ExitsStrictWith(1),
        BothWays("a keyboard shortcut",
                 Lines({"<menu><menuItem><name>&amp;Resize photos</name><target>a</target></menuItem></menu>"})),
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::wstring file = folder.AddFile(L"ShellMenu.xml", c.xml);
        EXPECT_EQ(c.plain, RunCheck(file).exitCode);
        // The blank at the end separates the option from the file name that RunCheck appends.
        const CheckOutput strict = RunCheck(file, L"--strict ");
        EXPECT_EQ(c.strict, strict.exitCode);
        // A fault is expected to be printed once whichever status it leads to. For the warning
        // case plain is 0 and strict is 1, so one finding is expected; for a case with 0 in both,
        // none. A second fault in a case would break this count.
        EXPECT_EQ(c.plain == 1 || c.strict == 1 ? 1u : 0u, strict.findings.size());
    }
}

// A target and its arguments, and the same values as the file writes them.
struct ValuesCase : CaseBuilder<ValuesCase>
{
    // Handed to ScriptRunParameters as it is, while xml goes into the file. The two must be kept
    // in step by hand, or the test would compare verdicts on different values.
    std::wstring target;
    std::wstring arguments;
    // Goes into the menu item unescaped, so a value holding & or < has to be written here as XML
    // requires.
    std::string xml;

    ValuesCase& WrittenAs(std::string values) { return Set(&ValuesCase::xml, std::move(values)); }
};

ValuesCase Values(std::wstring target, std::wstring arguments)
{
    return ValuesCase{}.Set(&ValuesCase::target, std::move(target)).Set(&ValuesCase::arguments, std::move(arguments));
}

// What check calls a backslash that escapes the closing quote is what runs
// Lorvane.exe's arguments together: the handler's own parameter string, split as
// Lorvane.exe's parser splits it, keeps its seven arguments exactly when check
// reports no such backslash.
TEST(LvmenuCheck, AnEscapingBackslashIsWhatBreaksLorvanesCommandLine)
{
    // In these literals two backslashes stand for one. The arguments end in none, one, two and
    // three of them, and the last case puts one at the end of the target instead. Windows'
    // splitting halves a run of backslashes before a quote: an even number leaves the quote to
    // close the value, an odd number makes it part of the value. So zero and two keep the command
    // line whole, and one and three break it.
    const ValuesCase cases[] = {
        Values(L"C:\\Scripts\\a", L"C:\\Out")
            .WrittenAs("<target>C:\\Scripts\\a</target><arguments>C:\\Out</arguments>"),
        Values(L"C:\\Scripts\\a", L"C:\\Out\\")
            .WrittenAs("<target>C:\\Scripts\\a</target><arguments>C:\\Out\\</arguments>"),
        Values(L"C:\\Scripts\\a", L"C:\\Out\\\\")
            .WrittenAs("<target>C:\\Scripts\\a</target><arguments>C:\\Out\\\\</arguments>"),
        Values(L"C:\\Scripts\\a", L"C:\\Out\\\\\\")
            .WrittenAs("<target>C:\\Scripts\\a</target><arguments>C:\\Out\\\\\\</arguments>"),
        Values(L"C:\\Scripts\\", L"800").WrittenAs("<target>C:\\Scripts\\</target><arguments>800</arguments>"),
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.xml));
        // The program name has to come first, because CommandLineToArgvW reads the first word by
        // rules of its own, in which a backslash escapes nothing. Without it, the first switch
        // would be taken for the program.
        const std::wstring commandLine =
            L"Lorvane.exe " + ScriptRunParameters(c.target.c_str(), c.arguments.c_str(), L"C:\\Temp\\tmp1A2B.TMP");
        int count = 0;
        // CommandLineToArgvW returns the array and its strings in a single block that the caller
        // must free with LocalFree. Only the count is used here, not the words.
        LocalMemory words(reinterpret_cast<HLOCAL>(::CommandLineToArgvW(commandLine.c_str(), &count)));
        ASSERT_TRUE(words);
        const bool intact = count == 8; // the program and /runScript T /scriptArguments A /fileList F /deleteFileList

        // A name is added to the values so that its absence does not bring an error of its own,
        // which would set the exit status whatever the backslashes are.
        const std::wstring file =
            folder.AddFile(L"ShellMenu.xml", "<menu><menuItem><name>A</name>" + c.xml + "</menuItem></menu>\n");
        const CheckOutput output = RunCheck(file);
        bool reported = false;
        // Searches all findings, since the phrase may concern the target or the arguments; either
        // one breaks the command line.
        for (const Finding& finding : output.findings)
            reported = reported || finding.text.find(L"ends in a backslash") != std::wstring::npos;
        // Two independent answers have to agree: Windows' count of words and what the program
        // reports about the file. With arguments ending in two backslashes the count is 8 and
        // nothing may be reported; with three the count differs and a finding is required.
        // Checking equality catches a false alarm as well as a missed one.
        EXPECT_EQ(intact, !reported) << count << " arguments from " << std::string(commandLine.begin(), commandLine.end());
        // Holds because a trailing backslash that escapes the quote is an error, not a warning,
        // and the files contain no other error.
        EXPECT_EQ(intact ? 0u : 1u, output.exitCode);
    }
}

TEST(LvmenuCheck, SampleDefinitionIsClean)
{
    // The macro has to be a wide string literal with the path. The sample is checked where it
    // lies, not from a copy, so an edit that brings even a warning into it fails this test.
    const std::wstring sample = LV_SAMPLE_DEFINITION;
    // Run without --strict, so a warning would leave the exit status at 0; the checks on the
    // findings and on the summary are what catch one.
    const CheckOutput output = RunCheck(sample);
    EXPECT_EQ(0u, output.exitCode);
    EXPECT_TRUE(output.findings.empty());
    // Guards the access to the first element below.
    ASSERT_EQ(1u, output.otherLines.size());
    EXPECT_NE(std::wstring::npos, output.otherLines[0].find(L"0 errors, 0 warnings")) << output.otherLines[0];
}

// The XML examples of the guide to the definition file, each as a file to check: a
// whole file as it is, entries inside a root, and each line of values in an entry of
// its own. A block fenced with a second word ("```xml mistake", "```xml outline")
// shows what not to write, or the shape alone.
std::vector<std::string> GuideExamples(const std::string& guide)
{
    // The guide is read line by line with two flags: inFence says whether the current line lies in
    // a fenced block, and inExample whether that block is one to check. Text is gathered in block
    // and judged only at the closing fence.
    std::vector<std::string> files;
    std::string block;
    bool inExample = false;
    bool inFence = false;
    size_t start = 0;
    while (start < guide.size())
    {
        // The same splitting as in RunCheck: a last line without a newline still counts. Only the
        // newline is removed, so a carriage return would stay on the line and keep an opening
        // fence from equalling "```xml".
        size_t end = guide.find('\n', start);
        if (end == std::string::npos)
            end = guide.size();
        const std::string line = guide.substr(start, end - start);
        start = end + 1;
        const size_t fence = line.find("```");
        // Only blanks may stand before the marks. Indented fences, as inside a list, are
        // recognised, while three backquotes in the middle of a sentence are not.
        if (fence != std::string::npos && line.find_first_not_of(' ') == fence)
        {
            if (!inFence)
            {
                inFence = true;
                // The whole rest of the line is compared, so a second word after xml, another
                // language or a bare fence makes the block one that is skipped.
                inExample = line.substr(fence) == "```xml";
                // Drops the text of the block before, which is still there after its closing
                // fence.
                block.clear();
                continue;
            }
            // Reached for every closing fence, skipped blocks included. They must be followed to
            // their end as well, or their closing fence would be taken for an opening one and the
            // rest of the guide would be read inside out.
            inFence = false;
            if (!inExample)
                continue;
            // The first tag decides how the block is treated. A block without markup gives no
            // file.
            const size_t first = block.find('<');
            if (first == std::string::npos)
                continue;
            // The closing bracket in "<menu>" keeps "<menuItem" from matching. The entry names in
            // the next branch go without it, so that an entry with attributes, or a separator
            // written as <separator/>, matches too. Near the end of the block compare takes fewer
            // characters and finds them unequal, so no length check is needed.
            if (block.compare(first, 5, "<?xml") == 0 || block.compare(first, 6, "<menu>") == 0)
                files.push_back(block);
            else if (block.compare(first, 9, "<menuItem") == 0 || block.compare(first, 10, "<separator") == 0)
                files.push_back("<menu>\n" + block + "</menu>\n");
            else
            {
                // Any other block is taken as a list of values, one to a line. A value spread over
                // two lines would be cut into two files that are not well-formed, so the guide has
                // to keep each value on a line of its own.
                for (size_t at = 0; at < block.size();)
                {
                    // The smaller of the two covers a search that finds no newline, since npos is
                    // larger than any size.
                    const size_t stop = std::min(block.find('\n', at), block.size());
                    const std::string value = block.substr(at, stop - at);
                    at = stop + 1;
                    // Blank lines and plain words between the values are no examples.
                    if (value.find('<') == std::string::npos)
                        continue;
                    files.push_back(std::string("<menu><menuItem>") +
                                    (value.find("<name>") == std::string::npos ? "<name>Example</name>" : "") +
                                    (value.find("<target>") == std::string::npos ? "<target>example</target>" : "") +
                                    value + "</menuItem></menu>\n");
                }
            }
            // Keeps the fence line itself out of the text gathered below.
            continue;
        }
        // Gathers the text of skipped blocks too; it is cleared when the next block opens. Each
        // line gets its newline back, which the wrapping in <menu> above relies on to put the
        // closing tag on a line of its own.
        if (inFence)
            block += line + "\n";
    }
    // A block whose closing fence never comes gives no file, because files are added only at that
    // fence.
    return files;
}

TEST(LvmenuCheck, TheGuidesExamplesPassStrict)
{
    const std::vector<std::string> examples = GuideExamples(ReadFileBytes(LV_DEFINITION_GUIDE));
    // With no examples the loop would check nothing and the test would pass. This fails instead if
    // the guide is empty or its fences are no longer recognised.
    ASSERT_FALSE(examples.empty());
    TempFolder folder;
    for (const std::string& example : examples)
    {
        // The guide's examples have no names, so the whole text of the file is shown when one
        // fails.
        SCOPED_TRACE(example);
        const std::wstring file = folder.AddFile(L"ShellMenu.xml", example);
        // With --strict a warning fails too, so the guide cannot show something the program
        // advises against. An example of a mistake needs the second word after xml on its fence to
        // be left out.
        const CheckOutput output = RunCheck(file, L"--strict ");
        EXPECT_EQ(0u, output.exitCode);
        // Adds to the exit status that nothing at all is reported, by expecting a count of 0.
        ExpectFindings(output, {});
    }
}

// lvmenu's arguments, and a part of what it says when it cannot check.
struct RefusalCase : CaseBuilder<RefusalCase>
{
    const char* what = "";
    // Everything after the program name, the word check included, so a case can leave out the file
    // or name too many.
    std::wstring arguments;
    // Searched for anywhere in the output, so a case may give only the start of a message when the
    // rest holds a path.
    std::wstring says;

    RefusalCase& Says(std::wstring part) { return Set(&RefusalCase::says, std::move(part)); }
};

RefusalCase Refusal(const char* what, std::wstring arguments)
{
    return RefusalCase{}.Set(&RefusalCase::what, what).Set(&RefusalCase::arguments, std::move(arguments));
}

TEST(LvmenuCheck, FilesThatCannotBeCheckedEndWithStatusTwo)
{
    // Declared before the table because two of the cases build their arguments from its path, and
    // it has to last until the loop has run them.
    TempFolder folder;
    // The parts that run over a newline also pin that the usage line comes directly after the
    // message. The test creates neither a.xml nor b.xml, so in those cases the answer must be
    // about the arguments and not about a file that cannot be read. The case with /strict expects
    // a switch in the Windows style to be named as an unknown option rather than taken for a file.
    const RefusalCase cases[] = {
        Refusal("a missing file", L"check " + QuoteArgument(folder / L"missing.xml"))
            .Says(L"lvmenu check: cannot read "),
        Refusal("a folder", L"check " + QuoteArgument(folder.Path())).Says(L"it is a folder, not a file"),
        Refusal("no file named", L"check")
            .Says(L"lvmenu check: name the FILE to check\nusage: lvmenu check [--strict] [--] FILE"),
        Refusal("two files named", L"check a.xml b.xml")
            .Says(L"lvmenu check: name one FILE only\nusage: lvmenu check [--strict] [--] FILE"),
        Refusal("an unknown option", L"check --strcit a.xml").Says(L"lvmenu check: unknown option --strcit"),
        Refusal("a Windows program's switch", L"check /strict a.xml")
            .Says(L"lvmenu check: unknown option /strict\nusage: lvmenu check [--strict] [--] FILE"),
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Uses the raw output, since these messages start with the program's name and not with a
        // file, and RunCheck always adds a file of its own.
        const ProgramRun run = RunConsoleProgram(L"lvmenu.exe", c.arguments);
        // Status 2 is kept apart from 1, which the tests above expect when a file was read and
        // found faulty. A script can thus tell a bad definition from a check that did not take
        // place.
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_NE(std::wstring::npos, run.output.find(c.says)) << run.output;
    }
}
}
