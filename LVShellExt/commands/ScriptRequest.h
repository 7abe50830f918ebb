#pragma once

#include <windows.h>

#include <string>

#include "definitions/MenuCommand.h"
#include "definitions/Selection.h"

// What a script run request hands to the main application: the file list of the
// selection and the parameter string that names script, arguments and list.

enum class FileListResult
{
    Written = 0,
    NoTempDirectory = 1,
    NoTempName = 2,
    NotOpened = 3,
    PathNotWritten = 4,
    LineBreakNotWritten = 5,
    NotClosed = 6,
};

// Writes every selected path, each followed by CR LF, as UTF-16LE without a
// byte-order mark into a new file in the temporary directory, and closes it.
// `path` names the file as soon as one was made, and is empty before that.
FileListResult WriteFileList(const SelectionList& selection, wchar_t (&path)[MAX_PATH]) noexcept;

// The target with its environment variables expanded, however long the result.
// False when the expansion fails.
bool ExpandTarget(const wchar_t* target, std::wstring& expanded);

// /runScript "<target>" /scriptArguments "<arguments>" /fileList "<list>" /deleteFileList
// The values go in verbatim; nothing is escaped or cut.
std::wstring ScriptRunParameters(const wchar_t* target, const wchar_t* arguments, const wchar_t* fileList);

// Asks the application at `applicationPath` to run the record's script over the
// selection. The application is started only with the whole target, a complete file
// list and a command line that is not cut: a script never runs over a wrong or
// partial request. Empty once the request was handed over, with `fileListPath`
// naming its list; else the text that tells the user why not, and a list that was
// not handed over is deleted again, since nothing else would. `handedOver`, where
// given, receives the parameter string once the request was handed over.
std::wstring RunScriptRequest(const MenuCommand& command, const SelectionList& selection,
                              const wchar_t* applicationPath, wchar_t (&fileListPath)[MAX_PATH],
                              std::wstring* handedOver = nullptr);
