#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/Sandbox.h"

// One start of the stand-in Lorvane.exe, as it recorded it.
struct StandInRequest
{
    std::wstring commandLine;
    bool hasFileList = false;
    std::string fileList;  // the list's bytes as they were when the stand-in started
};

// The records of a stand-in log; an incomplete last record is left out.
std::vector<StandInRequest> ParseStandInLog(const std::string& bytes);

// The bytes of a file list for these paths, as the stand-in records it: UTF-16LE,
// each path ended by CR LF.
std::string FileListBytes(const std::wstring* paths, size_t count);

// The stand-in application installed into a sandbox: Lorvane.exe copied into the
// sandbox's installation folder, with InstallLocation pointing there, so that each
// case has its own log.
class StandInApplication
{
public:
    explicit StandInApplication(Sandbox& sandbox);

    const std::wstring& Path() const { return path_; }

    // The requests recorded so far.
    std::vector<StandInRequest> Requests() const;
    // Waits, for a bounded time, until at least `count` requests are recorded.
    std::vector<StandInRequest> WaitForRequests(size_t count) const;
    // Gives requests that went out just now the time a start takes, so that a case
    // can tell that none came.
    std::vector<StandInRequest> SettledRequests() const;

    // The command line the application gets for these parameters.
    std::wstring CommandLineFor(const std::wstring& parameters) const;

private:
    std::wstring path_;
    std::wstring log_;
};
