#pragma once

#include <string>
#include <string_view>

#include "registration/ScriptApplier.h"
#include "registration/ScriptParser.h"

// A registry script as a file for reg.exe import and the Registry Editor: "Windows
// Registry Editor Version 5.00", ASCII, lines ended by CR LF.
//
// The file of ScriptMode::Register writes the keys and values that registering writes,
// and deletes its Delete keys; a key holding values, or nothing at all, gets a section
// of its own. An import adds to what is there, so a ForceRemove key is written as it
// stands, not deleted first.
// The file of ScriptMode::Unregister removes what unregistering removes: each
// ForceRemove key with everything below it, and the named values of NoRemove keys.
//
// What such a file cannot say is an error that names its key: a plain key outside a
// ForceRemove one when unregistering (unregistering removes it only when nothing is
// left in it), an expandable string, and text beyond printable ASCII.
struct RegFile
{
    std::string text;
    std::wstring error;  // the first thing the file cannot say; the text is then empty
};

// The comment goes at the top, a "; " line for each of its lines.
RegFile WriteRegFile(const RegistryScript& script, ScriptMode mode, std::wstring_view comment);
