#pragma once

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shellhost/ContextMenuHost.h"
#include "support/Invocation.h"
#include "support/Sandbox.h"
#include "support/StandIn.h"
#include "win/ComPtr.h"

// The worlds of the classic picks, for the handler's offsets, the pick that runs what
// they name and the commands it starts, each tested in its own folder.

// A box with the product's caption and an OK button alone, owned by the caller's window.
void ExpectProductBox(const SeenMessageBox& box, HWND owner, UINT icon);

// A popup of the fixed entries alone, picked by their offsets.
class FixedEntryTest : public ::testing::Test
{
protected:
    // With no definition entry the popup holds these two alone.
    static constexpr UINT kMenuEditor = 0;
    static constexpr UINT kAbout = 1;

    // A handler whose popup has been built, as the shell does before any pick. A
    // per-user definition file without entries gives the fixed entries alone,
    // with or without the product key.
    ComPtr<IContextMenu> HandlerWithMenu();

    Sandbox sandbox_;
    OwnerWindow owner_;
    std::vector<RightClick> menus_;
};

// A popup of the case's definition entries, whose picks start the stand-in application.
class ScriptRunTest : public ::testing::Test
{
protected:
    ScriptRunTest() : application_(sandbox_) {}

    void WriteMenu(const std::string& entries);

    // A handler for exactly these paths, in this order, with its popup built.
    ComPtr<IContextMenu> Handler(const std::vector<std::wstring>& paths);

    std::vector<std::wstring> PopupTexts() const { return MenuTexts(menus_.back().popup); }

    // Picks an offset that starts a script run and gives the request that arrived.
    StandInRequest Pick(IContextMenu* handler, UINT offset);

    // The file list named in a request: the value of its last /fileList switch.
    static std::wstring ListPathOf(const StandInRequest& request);

    // The command line of a script run request for this target and these arguments,
    // with the request's own file list.
    std::wstring CommandLineFor(const std::wstring& target, const std::wstring& arguments,
                                const StandInRequest& request) const;

    Sandbox sandbox_;
    StandInApplication application_;
    std::vector<RightClick> menus_;
};

// The parameters a script run request for this target, these arguments and this list
// carries.
std::wstring ExpectedRunParameters(const std::wstring& target, const std::wstring& arguments,
                                   const std::wstring& list);
