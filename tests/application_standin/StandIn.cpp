// Lorvane.exe stand-in. The real main application lies outside this product; this
// program takes its place so that tests can see exactly what the shell extension
// asks of it. It runs nothing. For every start it appends one record to
// "Lorvane-requests.log" next to itself, then deletes the file list when the
// command line asks for that with /deleteFileList.
//
// Log format: records one after another, each
//   "LVREQ <c> <f>\r\n" (ASCII, decimal numbers), then
//   <c> UTF-16LE code units: the command line exactly as GetCommandLineW gives it, then
//   <f> bytes: the file list named by /fileList "...", as it was on disk.
// <f> is -1, with no bytes following, when the command line names no file list or
// the list cannot be read.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
constexpr wchar_t kLogName[] = L"Lorvane-requests.log";
constexpr wchar_t kFileListSwitch[] = L"/fileList \"";
constexpr wchar_t kDeleteSwitch[] = L"/deleteFileList";

std::wstring OwnDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
        {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The value of /fileList "...". It follows the script's arguments, which may hold
// anything, so the last occurrence counts; paths carry no quotes, so the next
// quote ends it. `end` receives the position after the value.
bool FileListPath(const std::wstring& commandLine, std::wstring& path, size_t& end)
{
    const size_t start = commandLine.rfind(kFileListSwitch);
    if (start == std::wstring::npos)
        return false;
    const size_t valueStart = start + (sizeof(kFileListSwitch) / sizeof(wchar_t) - 1);
    const size_t valueEnd = commandLine.find(L'"', valueStart);
    if (valueEnd == std::wstring::npos)
        return false;
    path = commandLine.substr(valueStart, valueEnd - valueStart);
    end = valueEnd + 1;
    return true;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) != FALSE) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return ok;
}

// Several stand-ins may run at once: the log is opened without sharing, which
// makes each record's append exclusive, and a busy log is retried for a while.
bool AppendToLog(const std::wstring& logPath, const std::string& record)
{
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        HANDLE log = ::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE)
        {
            if (::GetLastError() != ERROR_SHARING_VIOLATION)
                return false;
            ::Sleep(10);
            continue;
        }
        DWORD written = 0;
        const bool ok = ::WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
                        written == record.size();
        ::CloseHandle(log);
        return ok;
    }
    return false;
}
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring commandLine = ::GetCommandLineW();

    std::wstring listPath;
    size_t listEnd = 0;
    std::string list;
    const bool haveList = FileListPath(commandLine, listPath, listEnd) && ReadWholeFile(listPath, list);

    char header[64];
    std::snprintf(header, sizeof(header), "LVREQ %u %d\r\n", static_cast<unsigned>(commandLine.size()),
                  haveList ? static_cast<int>(list.size()) : -1);
    std::string record(header);
    record.append(reinterpret_cast<const char*>(commandLine.data()), commandLine.size() * sizeof(wchar_t));
    if (haveList)
        record += list;

    // The list goes before the record is written, so a reader who sees the record
    // also sees the list gone.
    if (haveList && commandLine.find(kDeleteSwitch, listEnd) != std::wstring::npos)
        ::DeleteFileW(listPath.c_str());

    return AppendToLog(OwnDirectory() + kLogName, record) ? 0 : 1;
}
