#include "BenchWorld.h"

#include "Definitions.h"
#include "shellhost/DefinitionText.h"

BenchWorld::BenchWorld()
    : roaming_(folder_.AddFolder(L"Roaming")),
      roamingRedirect_(L"AppData", roaming_),
      localRedirect_(L"Local AppData", folder_.AddFolder(L"Local")),
      filesFolder_(folder_.AddFolder(L"Selection"))
{
}

bool BenchWorld::Redirected() const
{
    return roamingRedirect_.Status() == ERROR_SUCCESS && localRedirect_.Status() == ERROR_SUCCESS;
}

std::wstring BenchWorld::WriteDefinition(const std::string& xml) const
{
    const std::wstring path = DefinitionBelow(roaming_);
    WriteFileBytes(path, xml);
    return path;
}

std::vector<std::wstring> BenchWorld::SelectedFiles(int count)
{
    for (; filesCreated_ < count; ++filesCreated_)
        WriteFileBytes(filesFolder_ + L"\\" + SelectedFileName(filesCreated_), {});
    std::vector<std::wstring> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.push_back(filesFolder_ + L"\\" + SelectedFileName(i));
    return paths;
}
