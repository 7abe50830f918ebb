#include "BenchWorld.h"

#include "Definitions.h"
#include "shellhost/DefinitionText.h"

BenchWorld::BenchWorld()
    : roaming_(folder_.AddFolder(L"Roaming")),
      roamingRedirect_(L"AppData", roaming_),
      localRedirect_(L"Local AppData", folder_.AddFolder(L"Local")),
      selected_{folder_.AddFolder(L"Selection")},
      typical_{folder_.AddFolder(L"Typical")}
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

std::vector<std::wstring> BenchWorld::FileSet::Files(int count)
{
    for (; created < count; ++created)
        WriteFileBytes(folder + L"\\" + SelectedFileName(created), {});
    std::vector<std::wstring> paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths.push_back(folder + L"\\" + SelectedFileName(i));
    return paths;
}
