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
PickResult Told(PickOutcome started, std::wstring refusal, const PickPlace& place)
{
    if (refusal.empty())
        return {started, {}};
    if (place.mayShowBoxes)
        ShowErrorBox(place.owner, refusal);
    return {PickOutcome::Refused, std::move(refusal)};
}

// Looks the installation up afresh and names the application in `applicationPath`;
// false when it was not found.
bool LocateApplication(wchar_t (&applicationPath)[MAX_PATH])
{
    return LookUpInstalledFile(kApplicationFile, applicationPath) == InstallLookup::Found;
}
}

PickResult PickMenuItem(const MenuListItem* item, const SelectionList& selection, const PickPlace& place)
{
    if (!LocateApplication(place.applicationPath))
    {
        if (place.mayShowBoxes)
            ShowErrorBox(place.owner, kNoInstallationText);
        return {PickOutcome::NoInstallation, {}};
    }
    if (!item)
        return {PickOutcome::NothingToRun, {}};

    switch (item->kind)
    {
    case MenuItemKind::MenuEditor:
        return Told(PickOutcome::EditorStarted, StartMenuEditor(place.applicationPath), place);
    case MenuItemKind::About:
        if (place.mayShowBoxes)
            ShowAboutBox(place.owner);
        return {PickOutcome::AboutShown, {}};
    case MenuItemKind::Entry:
        if (!item->record->target.Empty())
            return Told(PickOutcome::ScriptHandedOver,
                        RunScriptRequest(*item->record, selection, place.applicationPath, place.fileListPath,
                                         place.handedOver),
                        place);
        break;
    case MenuItemKind::Separator:
    case MenuItemKind::FixedSeparator:
        break;
    }
    return {PickOutcome::NothingToRun, {}};
}
