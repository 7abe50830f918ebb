#pragma once

#include <string>
#include <vector>

#include "check/Finding.h"

// What linting a readable definition file found, and the summary that ends the
// report: "1 error, 0 warnings; 2 menu items and 0 separators checked". When the XML
// document service failed, `checked` is false and the summary names its result.
struct DefinitionLint
{
    bool checked = false;
    std::vector<Finding> findings;
    size_t errors = 0;
    std::wstring summary;
};

// Needs COM initialised on the thread. `empty` tells a file of no bytes.
DefinitionLint LintDefinitionFile(const std::wstring& fullPath, bool empty);
