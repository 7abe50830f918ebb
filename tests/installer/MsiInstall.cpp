// msi_install PACKAGE [PROPERTY=VALUE...]
//
// Installs a package in this process with the installer's full user interface and
// prints what the user would be shown: each message box that opens, as
// "box: CAPTION: TEXT" (closed with OK), and last the installer's result, as
// "result: 1603", which an exit status would cut to a byte.
#include <windows.h>

#include <msi.h>

#include <string>

#include "console/Console.h"
#include "support/MessageBoxWatcher.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        WriteError(L"usage: msi_install PACKAGE [PROPERTY=VALUE...]\n");
        return 2;
    }
    std::wstring properties;
    for (int index = 2; index < argc; ++index)
        properties += std::wstring(index > 2 ? L" " : L"") + argv[index];

    ::MsiSetInternalUI(INSTALLUILEVEL_FULL, nullptr);
    MessageBoxWatcher watcher;
    const UINT result = ::MsiInstallProductW(argv[1], properties.c_str());
    for (const SeenMessageBox& box : watcher.Stop())
        WriteOut(L"box: " + box.caption + L": " + box.text + L"\n");
    WriteOut(L"result: " + std::to_wstring(result) + L"\n");
    return 0;
}
