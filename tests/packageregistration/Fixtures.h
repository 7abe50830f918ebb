#pragma once

#include <string>

// The fixtures that make_fixtures.py wrote for this build: packages of the product's
// manifest with the test publisher (support/PackageInstallation.h names it), broken ones,
// and deflate streams.
std::wstring FixturePath(const std::wstring& name);
std::string ReadFixture(const std::wstring& name);
