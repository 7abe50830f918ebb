#pragma once

#include <string>
#include <vector>

#include "definitions/EntryApplies.h"

// The rules that decide whether an entry applies, as one table that runs twice: on
// EntryApplies alone, with the record's values, and through the built DLL, with the
// values written into a definition file and the items made on disk.
struct EntryRuleCase
{
    const char* what;
    const wchar_t* scope; // null: the record holds no scope string; the file no scope text
    int minCount;
    int maxCount;
    const wchar_t* mask; // null: the record holds no mask string; the file an empty mask
    // Items of the case's folder; a name ending in a backslash is a folder, one with a
    // drive is taken as it stands.
    std::vector<std::wstring> names;
    bool applies;
    // False where no definition file and selection give the record: the shell hands
    // the handler no empty selection, and the XML document trims a mask's blanks.
    bool throughDll = true;
};

const std::vector<EntryRuleCase>& EntryRuleCases();

// The scope and mask elements of a menuItem that give the case's values when read.
std::string RuleElements(const EntryRuleCase& c);

// A record of these rule values, for the cases that judge one alone; a null text
// leaves its string out.
MenuCommand Record(const wchar_t* scope, int minCount, int maxCount, const wchar_t* mask);
// A selection of these paths, as the handler captures it.
SelectionList Selection(const std::vector<std::wstring>& paths);
