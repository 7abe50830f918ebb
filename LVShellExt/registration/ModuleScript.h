#pragma once

#include <windows.h>

#include "registration/ScriptApplier.h"
#include "registration/ScriptParser.h"

// Runs one of the DLL's own REGISTRY resources with the given replacements and the
// module's common ones. The class entries go per user once the switch is on.
HRESULT RunModuleScript(UINT resourceId, ScriptMode mode, const ReplacementTable& replacements = {});

// Turns per-user registration on for the rest of the process; nothing turns it off.
void EnablePerUserRegistration() noexcept;
bool PerUserRegistration() noexcept;
