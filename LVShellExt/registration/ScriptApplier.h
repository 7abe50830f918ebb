#pragma once

#include <windows.h>

#include "registration/ScriptParser.h"

enum class ScriptMode
{
    Register,
    Unregister,
};

// Where the keys a script places under HKCR go.
enum class ClassesRootTarget
{
    Machine,      // HKEY_CLASSES_ROOT
    CurrentUser,  // HKEY_CURRENT_USER\Software\Classes
};

// Writes or removes the keys and values of a parsed script.
//
// Registering creates every key and writes every value; a ForceRemove key is first
// deleted with everything below it, a Delete key is only deleted.
//
// Unregistering removes what the script wrote and nothing else:
// - a ForceRemove key is deleted whole, as registering rebuilds it whole;
// - a NoRemove key stays with its default value; the named values and subkeys the
//   script lists below it are removed;
// - any other key loses its subkeys and values as listed in the script, and is then
//   deleted only if nothing is left in it, so that entries another program keeps in
//   a shared key survive.
// Keys that are already gone are not an error.
//
// Stops at the first failing registry call and returns its result.
HRESULT ApplyRegistryScript(const RegistryScript& script, ScriptMode mode, ClassesRootTarget classesRoot);
