#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FuzzCase.h"
#include "shellhost/ContextMenuHost.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"
#include "win/ComPtr.h"

// The world of one batch of cases: a sandbox with the stand-in application installed
// and a folder of selectable items, made once and shared by the batch's cases.
class FuzzWorld
{
public:
    FuzzWorld();

    // Runs one case through the real DLL and returns every invariant it broke.
    std::vector<std::string> Run(const FuzzCase& fuzzCase);

    // After the batch: the stand-in was started exactly as often as the picks said.
    std::vector<std::string> SettlePicks();

    size_t Picks() const { return picks_; }
    // Cases whose popup showed any definition entry.
    size_t WithEntries() const { return withEntries_; }

private:
    std::wstring ItemPath(const CaseItem& item) const;
    void WriteDefinitionAt(CasePlace place, const std::string& bytes) const;
    // The sections of a run, in its order. The case's definition and items put in
    // place: the items' paths.
    std::vector<std::wstring> PlaceCase(const FuzzCase& fuzzCase) const;
    // The handler initialised with a drop list of the paths; null when it cannot be made.
    ComPtr<IContextMenu> InitializedHandler(const std::vector<std::wstring>& paths,
                                            std::vector<std::string>& findings) const;
    // The shell's menu against the ids granted; false, with the popup unread, when
    // the handler stayed out of it or left no popup to read.
    bool CheckShellMenu(const FuzzCase& fuzzCase, const RightClick& click, std::vector<MenuEntry>& items,
                        std::vector<std::string>& findings) const;
    void CheckPopup(const FuzzCase& fuzzCase, const std::vector<MenuEntry>& items, UINT used,
                    std::vector<std::string>& findings);
    void CheckHelpLines(IContextMenu* handler, const FuzzCase& fuzzCase, const std::vector<MenuEntry>& items,
                        std::vector<std::string>& findings) const;
    void CheckPick(IContextMenu* handler, const FuzzCase& fuzzCase, const std::vector<std::wstring>& accepted,
                   const std::vector<MenuEntry>& items, std::vector<std::string>& findings);

    Sandbox sandbox_;
    StandInApplication standIn_;
    std::wstring itemFolder_;
    size_t picks_ = 0;
    size_t withEntries_ = 0;
    size_t expectedRequests_ = 0;
};
