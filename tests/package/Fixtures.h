#pragma once

#include <string>

// The fixtures that make_fixtures.py wrote for this build: packages of the product's
// manifest with the test publisher, broken ones, and deflate streams.
std::wstring FixturePath(const std::wstring& name);
std::string ReadFixture(const std::wstring& name);

// The publisher make_fixtures.py signs the packages' manifests with, and the family name
// Windows gives the product's package with it.
inline constexpr wchar_t kTestPublisher[] = L"CN=Kestrane Software (test), O=Kestrane Software, C=US";
inline constexpr wchar_t kTestFamilyName[] = L"KestraneSoftware.Lorvane.ShellMenu_fhcacy7dvhyb0";
