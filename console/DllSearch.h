#pragma once

// Every DLL loaded by name from here on, by the program or by the system for it, comes
// from System32 alone, never from the program's folder, which an installation may let
// users write to. Called first thing by lvmenu and lvpackage.
void LoadDllsFromSystem32Only();
