#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "shellhost/DefinitionText.h"
#include "support/CaseBuilder.h"
#include "support/Sandbox.h"

// The worked example of the definition format: an entry for photos, a separator for
// files and an entry for one folder.
extern const std::string kWorkedExample;

// The popup the handler promises for these definition entries: the entries, then
// the separator when there is any entry, then "Menu Editor..." and "About...".
std::vector<std::wstring> PopupWith(const std::vector<std::wstring>& entries);
// The shape of a popup: item texts, "-" for a separator.
std::vector<std::wstring> Shape(const RightClick& click);

// Every item sits at the position its id names, separators taking ids as well, and
// the shell is told about each id used plus its own two items.
void ExpectNumbering(const RightClick& click, UINT idCmdFirst);

// The copies of ShellMenu.xml a case puts in place, and whether the product key
// records the installation directory, each named where it is put:
// DefinitionCopies().Local(bytes).ProductKey().
struct DefinitionCopies : CaseBuilder<DefinitionCopies>
{
    DefinitionCopies& Roaming(const std::string& bytes) { return Set(&DefinitionCopies::roaming, bytes); }
    DefinitionCopies& Local(const std::string& bytes) { return Set(&DefinitionCopies::local, bytes); }
    DefinitionCopies& Installed(const std::string& bytes) { return Set(&DefinitionCopies::installed, bytes); }
    DefinitionCopies& ProductKey() { return Set(&DefinitionCopies::productKey, true); }

    std::optional<std::string> roaming;
    std::optional<std::string> local;
    std::optional<std::string> installed;
    bool productKey = false;

    void WriteInto(Sandbox& world) const;
};

// A roaming copy alone, without the product key.
DefinitionCopies RoamingCopy(const std::string& bytes);

// Points the roaming application-data folder elsewhere; a sandbox puts it back.
void RedirectRoamingFolder(const std::wstring& path);

// One case's world: definition files go into the sandbox, and the items to select
// into a folder of their own.
class DefinitionTest : public ::testing::Test
{
protected:
    std::wstring File(const std::wstring& name) const;
    std::wstring Folder(const std::wstring& name) const;
    // Items of that folder, made where missing: a name ending in a backslash is a
    // folder, one with a drive is taken as it stands (ItemNames.h).
    std::vector<std::wstring> Select(const std::vector<std::wstring>& names) const;

    // Writes the per-user copies.
    void WriteRoaming(const std::string& bytes) const { Sandbox::WriteDefinition(sandbox.RoamingDefinition(), bytes); }
    void WriteLocal(const std::string& bytes) const { Sandbox::WriteDefinition(sandbox.LocalDefinition(), bytes); }
    // Writes the installed copy and records the installation directory.
    void WriteInstalled(const std::string& bytes);
    // Records the installation directory; its copy is written only by WriteInstalled.
    void SetInstalled() { sandbox.SetInstallLocation(sandbox.InstallFolder()); }

    // A right-click on these items, as the shell makes it.
    RightClick Click(const std::vector<std::wstring>& paths, QueryOptions options = {}) const;
    // A right-click on a single file, for cases where the selection does not matter.
    RightClick ClickAnyFile(QueryOptions options = {}) const { return Click({File(L"any.txt")}, options); }

    Sandbox sandbox;
};
