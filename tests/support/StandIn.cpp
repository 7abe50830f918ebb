#include "support/StandIn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "shellhost/ServerDll.h"
#include "win/FileBytes.h"

namespace
{
constexpr DWORD kRequestTimeoutMilliseconds = 20000;
constexpr DWORD kSettleMilliseconds = 1500;
}

std::vector<StandInRequest> ParseStandInLog(const std::string& bytes)
{
    std::vector<StandInRequest> requests;
    size_t at = 0;
    while (at < bytes.size())
    {
        const size_t headerEnd = bytes.find("\r\n", at);
        if (headerEnd == std::string::npos)
            break;
        unsigned characters = 0;
        int listBytes = 0;
        if (std::sscanf(bytes.substr(at, headerEnd - at).c_str(), "LVREQ %u %d", &characters, &listBytes) != 2)
        {
            ADD_FAILURE() << "the stand-in log is malformed at byte " << at;
            break;
        }
        const size_t lineStart = headerEnd + 2;
        const size_t listStart = lineStart + characters * sizeof(wchar_t);
        const size_t recordEnd = listStart + (listBytes > 0 ? listBytes : 0);
        if (recordEnd > bytes.size())
            break;

        StandInRequest request;
        request.commandLine.resize(characters);
        std::memcpy(&request.commandLine[0], bytes.data() + lineStart, characters * sizeof(wchar_t));
        request.hasFileList = listBytes >= 0;
        request.fileList = bytes.substr(listStart, recordEnd - listStart);
        requests.push_back(std::move(request));
        at = recordEnd;
    }
    return requests;
}

StandInApplication::StandInApplication(Sandbox& sandbox)
    : path_(sandbox.InstallFolder() + L"\\Lorvane.exe"),
      log_(sandbox.InstallFolder() + L"\\Lorvane-requests.log")
{
    const std::wstring built = ProgramDirectory() + L"Lorvane.exe";
    EXPECT_TRUE(::CopyFileW(built.c_str(), path_.c_str(), FALSE)) << "copying the stand-in, error " << ::GetLastError();
    sandbox.SetInstallLocation(sandbox.InstallFolder());
}

std::vector<StandInRequest> StandInApplication::Requests() const
{
    return ParseStandInLog(ReadFileBytes(log_));
}

std::vector<StandInRequest> StandInApplication::WaitForRequests(size_t count) const
{
    const DWORD start = ::GetTickCount();
    std::vector<StandInRequest> requests = Requests();
    while (requests.size() < count && ::GetTickCount() - start < kRequestTimeoutMilliseconds)
    {
        ::Sleep(50);
        requests = Requests();
    }
    EXPECT_GE(requests.size(), count) << "the stand-in application was not started often enough";
    return requests;
}

std::vector<StandInRequest> StandInApplication::SettledRequests() const
{
    ::Sleep(kSettleMilliseconds);
    return Requests();
}

std::wstring StandInApplication::CommandLineFor(const std::wstring& parameters) const
{
    return L"\"" + path_ + L"\" " + parameters;
}

std::string FileListBytes(const std::wstring* paths, size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += paths[i] + L"\r\n";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}
