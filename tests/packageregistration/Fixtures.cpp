/*
 * Joins a fixture's name to the build's fixture folder, spelled with backslashes, and reads that
 * file's bytes.
 */
#include "packageregistration/Fixtures.h"

#include "win/FileBytes.h"

std::wstring FixturePath(const std::wstring& name)
{
    std::wstring folder = LV_PACKAGE_FIXTURES;
    for (wchar_t& c : folder)
    {
        if (c == L'/')
            c = L'\\';
    }
    return folder + L"\\" + name;
}

std::string ReadFixture(const std::wstring& name)
{
    return ReadFileBytes(FixturePath(name));
}
