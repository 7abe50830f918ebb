// lvmenu pick: the offset is invoked as the shell would, and the application
// receives the request.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lvmenu/LvmenuRun.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"

namespace
{
const std::string kMenu = MenuFile("<menuItem><name>Tool</name><target>C:\\Scripts\\tool</target>"
                                   "<arguments>-x</arguments></menuItem>\n"
                                   "<separator/>\n");

std::string ListOf(const std::vector<std::wstring>& paths)
{
    std::wstring text;
    for (const std::wstring& path : paths)
        text += path + L"\r\n";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

TEST(LvmenuPick, InvokesTheOffsetAndTheApplicationReceivesTheRequest)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::vector<std::wstring> paths = {sandbox.Folder().AddFile(L"a.txt"), sandbox.Folder().AddFile(L"b.txt")};

    const ProgramRun run = Lvmenu(WithDll({L"pick", L"0", paths[0], paths[1]}));
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"Pick: offset 0 is \"Tool\" at popup position 0")) << run.output;
    EXPECT_TRUE(HasLine(run.output, L"  InstallLocation names the application " + application.Path())) << run.output;
    EXPECT_TRUE(HasLine(run.output,
                        L"  IContextMenu::InvokeCommand(lpVerb = MAKEINTRESOURCEA(0)) returned 0x00000000 (S_OK)"))
        << run.output;

    const std::vector<StandInRequest> requests = application.WaitForRequests(1);
    ASSERT_EQ(1u, requests.size());
    const std::wstring& line = requests[0].commandLine;
    const std::wstring start = application.CommandLineFor(L"/runScript \"C:\\Scripts\\tool\" /scriptArguments \"-x\" "
                                                          L"/fileList \"");
    EXPECT_EQ(start, line.substr(0, start.size()));
    ASSERT_TRUE(requests[0].hasFileList);
    EXPECT_EQ(ListOf(paths), requests[0].fileList);
}

TEST(LvmenuPick, AnOffsetWithoutActionFails)
{
    Sandbox sandbox;
    const StandInApplication application(sandbox);
    Sandbox::WriteDefinition(sandbox.RoamingDefinition(), kMenu);
    const std::wstring file = sandbox.Folder().AddFile(L"a.txt");

    for (const auto& [offset, item] : {std::make_pair(L"1", L"separator at popup position 1"),
                                       std::make_pair(L"9", L"no item of the popup")})
    {
        const ProgramRun run = Lvmenu(WithDll({L"pick", offset, file}));
        EXPECT_EQ(1u, run.exitCode) << run.output;
        EXPECT_TRUE(HasLine(run.output, L"Pick: offset " + std::wstring(offset) + L" is " + item)) << run.output;
        EXPECT_TRUE(HasLineStarting(run.output, L"  IContextMenu::InvokeCommand(lpVerb = MAKEINTRESOURCEA(" +
                                                    std::wstring(offset) + L")) returned 0x80070057 (E_INVALIDARG"))
            << run.output;
    }
    EXPECT_TRUE(application.SettledRequests().empty());
}
}
