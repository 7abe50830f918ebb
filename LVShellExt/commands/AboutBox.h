#pragma once

#include <windows.h>

#include <string>

// The four parts of the fixed file version in this module's own version resource.
// False, with the parts unset, when the module has no readable version resource.
bool ReadModuleVersion(WORD& major, WORD& minor, WORD& build, WORD& revision) noexcept;

// The About text: a title line with "vMAJOR.MINOR", an empty line and the two lines
// of the rights notice, separated by CR LF.
std::wstring AboutText(WORD major, WORD minor);
// The same text when the version could not be read: the title without a version.
std::wstring AboutText();

// Shows the About box, owned by `owner`; returns when the user has closed it.
void ShowAboutBox(HWND owner);
