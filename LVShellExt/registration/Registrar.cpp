#include "registration/Registrar.h"

#include <string>
#include <utility>

#include "win/LastError.h"
#include "win/ThisModule.h"

namespace
{
// A script resource is UTF-8 text, with or without a byte-order mark.
HRESULT LoadScriptResource(HMODULE module, UINT resourceId, std::wstring& text)
{
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
    if (!resource)
        return LastErrorResult();
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL loaded = ::LoadResource(module, resource);
    const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    if (!bytes)
        return LastErrorResult();

    std::string_view utf8(bytes, size);
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    text.clear();
    if (utf8.empty())
        return S_OK;
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                             nullptr, 0);
    if (length == 0)
        return LastErrorResult();
    text.assign(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return S_OK;
}
}

HRESULT CRegistrar::AddReplacement(std::wstring_view name, std::wstring_view value)
{
    if (name.empty())
        return E_INVALIDARG;
    for (Replacement& replacement : replacements_)
    {
        if (replacement.name == name)
        {
            replacement.value = value;
            return S_OK;
        }
    }
    replacements_.push_back({std::wstring(name), std::wstring(value)});
    return S_OK;
}

HRESULT CRegistrar::Parse(std::wstring_view text, RegistryScript& script) const
{
    ScriptParseResult parsed = ParseRegistryScript(text, replacements_);
    if (parsed.error)
        return DISP_E_EXCEPTION;
    script = std::move(parsed.script);
    return S_OK;
}

HRESULT CRegistrar::RunScript(std::wstring_view text, ScriptMode mode) const
{
    RegistryScript script;
    const HRESULT hr = Parse(text, script);
    if (FAILED(hr))
        return hr;
    return ApplyRegistryScript(script, mode, classesRoot_);
}

HRESULT CRegistrar::RunResource(HMODULE module, UINT resourceId, ScriptMode mode) const
{
    std::wstring path;
    HRESULT hr = ModulePath(module, path);
    if (FAILED(hr))
        return hr;
    std::wstring text;
    hr = LoadScriptResource(module, resourceId, text);
    if (FAILED(hr))
        return hr;

    CRegistrar withModule(*this);
    withModule.AddReplacement(L"MODULE", path);
    return withModule.RunScript(text, mode);
}

HRESULT CRegistrar::ReadResource(HMODULE module, UINT resourceId, RegistryScript& script) const
{
    std::wstring text;
    const HRESULT hr = LoadScriptResource(module, resourceId, text);
    if (FAILED(hr))
        return hr;
    return Parse(text, script);
}
