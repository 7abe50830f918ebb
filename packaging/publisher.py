"""What the release tells an administrator about its publisher and the product, beside
the names and the version of LVShellExt/Version.h: the links and the contact that Add or
Remove Programs shows, the licence, the descriptions that the installer packages, the
bill of materials and the winget manifests give, and the winget identifier."""

ABOUT_URL = "https://www.kestrane.example/lorvane/shell-menu"
SUPPORT_URL = "https://www.kestrane.example/lorvane/support"
CONTACT = "Kestrane Software support"
LICENSE = "Proprietary"
LICENSE_URL = "https://www.kestrane.example/lorvane/license"
SHORT_DESCRIPTION = "Lorvane's scripts in the Explorer context menu of the selected files and folders."
DESCRIPTION = (
    "A shell extension for Lorvane: right-clicked files, folders and drives get a Lorvane "
    "entry whose popup lists the scripts of ShellMenu.xml, and picking one has Lorvane run "
    "it over the selection. On Windows 11 the entry is in the first-level menu too."
)
WINGET_IDENTIFIER = "KestraneSoftware.LorvaneShellMenu"
WINGET_LOCALE = "en-US"
TAGS = ("context-menu", "explorer", "shell-extension", "lorvane")

# What each installer package holds, by the Windows architecture it is for.
PACKAGE_CONTENTS = {
    "x64": "for 64-bit Windows: the x64 DLL that Explorer loads, the x86 DLL for the Open "
           "and Save dialogs of 32-bit programs, both lvmenu.exe and the Windows 11 package",
    "x86": "for 32-bit Windows: the x86 DLL and lvmenu.exe",
}
WINDOWS = {"x64": "64-bit Windows", "x86": "32-bit Windows"}
