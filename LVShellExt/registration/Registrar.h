#pragma once

#include <windows.h>

#include <string_view>

#include "registration/ScriptApplier.h"
#include "registration/ScriptParser.h"

// Runs registry scripts with a table of replacements, the way a self-registering
// server runs the REGISTRY resources it carries.
class CRegistrar
{
public:
    explicit CRegistrar(ClassesRootTarget classesRoot) noexcept : classesRoot_(classesRoot) {}

    // Adds NAME for %NAME%, or replaces its value. E_INVALIDARG for an empty name.
    HRESULT AddReplacement(std::wstring_view name, std::wstring_view value);

    // Parses the whole script before the registry is touched: a malformed script
    // changes nothing and gives DISP_E_EXCEPTION.
    HRESULT RunScript(std::wstring_view text, ScriptMode mode) const;

    // Runs the REGISTRY resource of a module, with MODULE set to that module's full path.
    HRESULT RunResource(HMODULE module, UINT resourceId, ScriptMode mode) const;

    // Reads the REGISTRY resource of a module (one loaded as a data file as well) into
    // its tree, with the replacements as they stand; DISP_E_EXCEPTION when malformed.
    HRESULT ReadResource(HMODULE module, UINT resourceId, RegistryScript& script) const;

private:
    // The script with this registrar's replacements made; DISP_E_EXCEPTION when it is malformed.
    HRESULT Parse(std::wstring_view text, RegistryScript& script) const;

    ClassesRootTarget classesRoot_;
    ReplacementTable replacements_;
};
