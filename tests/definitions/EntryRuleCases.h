#pragma once

#include <string>
#include <vector>

#include "definitions/EntryApplies.h"
#include "support/CaseBuilder.h"

// The rule values of an entry, from named parts: Rules().Scope(L"Files").Max(3).
struct EntryRules : CaseBuilder<EntryRules>
{
    const wchar_t* scope = nullptr; // null: the record holds no scope string; the file no scope text
    int minCount = -1;
    int maxCount = -1;
    const wchar_t* mask = L"*.*"; // null: the record holds no mask string; the file an empty mask

    EntryRules& Scope(const wchar_t* value) { return Set(&EntryRules::scope, value); }
    EntryRules& Min(int value) { return Set(&EntryRules::minCount, value); }
    EntryRules& Max(int value) { return Set(&EntryRules::maxCount, value); }
    EntryRules& Mask(const wchar_t* value) { return Set(&EntryRules::mask, value); }
};

// No scope, no bounds, the any-file mask.
inline EntryRules Rules()
{
    return {};
}

// Selection counts from named parts, the items being both kinds together:
// Counts().Files(3).Directories(2).
struct Counts
{
    SelectionCounts counts{0, 0, 0};

    Counts Files(int files) const;
    Counts Directories(int directories) const;
    operator SelectionCounts() const { return counts; }
};

// The rules that decide whether an entry applies, as one table that runs twice: on
// EntryApplies alone, with the record's values, and through the built DLL, with the
// values written into a definition file and the items made on disk.
struct EntryRuleCase
{
    const char* what;
    EntryRules rules;
    // Items of the case's folder; a name ending in a backslash is a folder, one with a
    // drive is taken as it stands.
    std::vector<std::wstring> names;
    bool applies;
    // False where no definition file and selection give the record: the shell hands
    // the handler no empty selection, and the XML document trims a mask's blanks.
    bool throughDll = true;

    EntryRuleCase OnlyAsARecord() const;
};

const std::vector<EntryRuleCase>& EntryRuleCases();

// The scope and mask elements of a menuItem that give the case's values when read.
std::string RuleElements(const EntryRuleCase& c);

// A record of these rule values, for the cases that judge one alone; a null text
// leaves its string out.
MenuCommand Record(const EntryRules& rules);
// A selection of these paths, as the handler captures it.
SelectionList Selection(const std::vector<std::wstring>& paths);
