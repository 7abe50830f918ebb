#include "support/Invocation.h"

#include <gtest/gtest.h>

#include "shellhost/ContextMenuHost.h"

Invocation InvokeOffset(IContextMenu* handler, UINT offset, HWND owner, DWORD mask)
{
    CMINVOKECOMMANDINFO info = PickOfOffset(offset, {owner, mask, SW_HIDE});
    return InvokeWith(handler, &info);
}

Invocation InvokeWith(IContextMenu* handler, CMINVOKECOMMANDINFO* info)
{
    Invocation invocation;
    MessageBoxWatcher watcher;
    invocation.result = handler->InvokeCommand(info);
    invocation.boxes = watcher.Stop();
    return invocation;
}

Invocation InvokeSubCommand(IExplorerCommand* command, IShellItemArray* items)
{
    Invocation invocation;
    MessageBoxWatcher watcher;
    invocation.result = command->Invoke(items, nullptr);
    invocation.boxes = watcher.Stop();
    return invocation;
}

OwnerWindow::OwnerWindow()
    : window_(::CreateWindowExW(0, L"Static", L"Explorer stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr))
{
    EXPECT_NE(nullptr, window_) << "creating the owner window, error " << ::GetLastError();
}

OwnerWindow::~OwnerWindow()
{
    if (window_)
        ::DestroyWindow(window_);
}

std::vector<std::wstring> CrLfLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end = text.find(L"\r\n"); end != std::wstring::npos; end = text.find(L"\r\n", start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}
