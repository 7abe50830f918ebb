#pragma once

#include <string>

#include "win/Win32Handles.h"

// The log that an installer's custom action names with --log, opened for appending. An
// installer may run `program` as the system, so the log is never written through a link
// that someone planted at its name: the file that is there is opened, or a new one made
// where nothing is; a link (or whatever a link led to), a folder, a device and a file
// with more than one name are refused, and so is a log in a folder that an untrusted
// account may change (WriteAccess.h). The file is invalid when refused, with the reason,
// as "it is a link to another file".
FileHandle OpenLogFile(const std::wstring& path, const std::wstring& program, std::wstring& refusal);
