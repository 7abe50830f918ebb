#include "menu/MenuPick.h"

#include <utility>

#include "commands/AboutBox.h"
#include "commands/InstallLocation.h"
#include "commands/MainApplication.h"
#include "commands/ProductNames.h"
#include "commands/ScriptRequest.h"
#include "commands/UserTexts.h"

namespace
{
PickResult Outcome(PickOutcome outcome)
{
    return {outcome, {}, {}, {}};
}

PickResult Told(PickOutcome started, std::wstring refusal, const PickPlace& place)
{
    if (refusal.empty())
        return Outcome(started);
    if (place.mayShowBoxes)
        ShowErrorBox(place.owner, refusal);
    PickResult refused = Outcome(PickOutcome::Refused);
    refused.refusal = std::move(refusal);
    return refused;
}

// Looks the installation up afresh and names the application in `applicationPath`;
// false when it was not found.
bool LocateApplication(wchar_t (&applicationPath)[MAX_PATH])
{
    return LookUpInstalledFile(kApplicationFile, applicationPath) == InstallLookup::Found;
}

// The item run with the application found at `applicationPath`.
PickResult RunItem(const MenuListItem* item, const SelectionList& selection, const PickPlace& place,
                   const wchar_t* applicationPath)
{
    if (!item)
        return Outcome(PickOutcome::NothingToRun);

    switch (item->kind)
    {
    case MenuItemKind::MenuEditor:
        return Told(PickOutcome::EditorStarted, StartMenuEditor(applicationPath), place);
    case MenuItemKind::About:
        if (place.mayShowBoxes)
            ShowAboutBox(place.owner);
        return Outcome(PickOutcome::AboutShown);
    case MenuItemKind::Entry:
        if (!item->record->target.Empty())
        {
            // Room for the list's name is made before the start, so that nothing
            // can fail once the application has the request.
            std::wstring handedOverList;
            handedOverList.reserve(MAX_PATH);
            wchar_t fileListPath[MAX_PATH] = {};
            PickResult run = Told(
                PickOutcome::ScriptHandedOver,
                RunScriptRequest(*item->record, selection, applicationPath, fileListPath, place.handedOver), place);
            handedOverList = fileListPath;
            run.fileListPath = std::move(handedOverList);
            return run;
        }
        break;
    case MenuItemKind::Separator:
    case MenuItemKind::FixedSeparator:
        break;
    }
    return Outcome(PickOutcome::NothingToRun);
}
}

PickResult PickMenuItem(const MenuListItem* item, const SelectionList& selection, const PickPlace& place)
{
    wchar_t applicationPath[MAX_PATH] = {};
    if (!LocateApplication(applicationPath))
    {
        if (place.mayShowBoxes)
            ShowErrorBox(place.owner, kNoInstallationText);
        return Outcome(PickOutcome::NoInstallation);
    }
    std::wstring application = applicationPath;
    PickResult result = RunItem(item, selection, place, applicationPath);
    result.applicationPath = std::move(application);
    return result;
}
