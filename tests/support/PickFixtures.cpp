#include "support/PickFixtures.h"

#include "shellhost/DataObjects.h"
#include "shellhost/DefinitionText.h"
#include "support/Server.h"

namespace
{
constexpr wchar_t kCaption[] = L"Lorvane Dynamic Shell Menu";
constexpr wchar_t kFileListSwitch[] = L"/fileList \"";
}

void ExpectProductBox(const SeenMessageBox& box, HWND owner, UINT icon)
{
    EXPECT_EQ(kCaption, box.caption);
    EXPECT_EQ(owner, box.owner);
    EXPECT_EQ(icon, box.icon);
    EXPECT_TRUE(box.hasOkButton);
    EXPECT_FALSE(box.hasCancelButton);
}

ComPtr<IContextMenu> FixedEntryTest::HandlerWithMenu()
{
    Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(""));
    auto handler = NewHandler(ShellSelection({sandbox_.Folder().AddFile(L"report.txt")}).Get());
    menus_.push_back(QueryMenu(handler.Get()));
    EXPECT_EQ(4u, menus_.back().IdsUsed());
    return handler;
}

std::wstring ExpectedRunParameters(const std::wstring& target, const std::wstring& arguments,
                                   const std::wstring& list)
{
    return L"/runScript \"" + target + L"\" /scriptArguments \"" + arguments + L"\" /fileList \"" + list +
           L"\" /deleteFileList";
}

void ScriptRunTest::WriteMenu(const std::string& entries)
{
    Sandbox::WriteDefinition(sandbox_.RoamingDefinition(), MenuFile(entries));
}

ComPtr<IContextMenu> ScriptRunTest::Handler(const std::vector<std::wstring>& paths)
{
    auto handler = NewHandler(DropListSelection(paths).Get());
    menus_.push_back(QueryMenu(handler.Get()));
    return handler;
}

StandInRequest ScriptRunTest::Pick(IContextMenu* handler, UINT offset)
{
    const size_t before = application_.Requests().size();
    Invocation picked = InvokeOffset(handler, offset);
    EXPECT_EQ(S_OK, picked.result);
    EXPECT_TRUE(picked.boxes.empty());
    const auto requests = application_.WaitForRequests(before + 1);
    return requests.size() > before ? requests[before] : StandInRequest{};
}

std::wstring ScriptRunTest::ListPathOf(const StandInRequest& request)
{
    const size_t start = request.commandLine.rfind(kFileListSwitch);
    if (start == std::wstring::npos)
        return {};
    const size_t value = start + ::lstrlenW(kFileListSwitch);
    return request.commandLine.substr(value, request.commandLine.find(L'"', value) - value);
}

std::wstring ScriptRunTest::CommandLineFor(const std::wstring& target, const std::wstring& arguments,
                                           const StandInRequest& request) const
{
    return application_.CommandLineFor(ExpectedRunParameters(target, arguments, ListPathOf(request)));
}
