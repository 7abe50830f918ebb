#pragma once

#include <windows.h>

#include <string>

// Tells paths on a network share from local ones without touching them: a UNC path
// is on the network, a drive-letter path where the system reports its drive as
// remote. Each drive is asked about once, however many paths lie on it: the system
// answers slowly under Wine.
class NetworkPathTest
{
public:
    bool OnNetwork(const std::wstring& path);

private:
    // Upper-case letters of the drives asked about, and which of them are remote.
    std::wstring askedDrives_;
    std::wstring remoteDrives_;
};
