#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A registry script in the registrar's published format, read into a plain tree:
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {D4EEC6E1-...} = s 'Name'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// Tokens are separated by white space. A name is a bare word, a braced word such as a
// GUID, or a quoted string in which '' stands for one apostrophe. Value types are
// s (REG_SZ), e (REG_EXPAND_SZ) and d (REG_DWORD, decimal or 0x hexadecimal).
// %NAME% is replaced by the value of the replacement NAME and %% by one percent sign.

// The root keys a script may name.
enum class ScriptRoot
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
};

// The names a script may give each root key: the full one, which .reg files write too,
// and the short one. Either is read without regard to letter case.
struct ScriptRootName
{
    const wchar_t* longName;
    const wchar_t* shortName;
    ScriptRoot root;
};

inline constexpr ScriptRootName kScriptRootNames[] = {
    {L"HKEY_CLASSES_ROOT", L"HKCR", ScriptRoot::ClassesRoot},
    {L"HKEY_CURRENT_USER", L"HKCU", ScriptRoot::CurrentUser},
    {L"HKEY_LOCAL_MACHINE", L"HKLM", ScriptRoot::LocalMachine},
    {L"HKEY_USERS", L"HKU", ScriptRoot::Users},
    {L"HKEY_CURRENT_CONFIG", L"HKCC", ScriptRoot::CurrentConfig},
};

// What unregistering and registering do with a key beyond writing it.
enum class KeyMark
{
    None,         // written when registering, removed when unregistering
    NoRemove,     // written when registering, never removed
    ForceRemove,  // deleted with everything below it, then written; removed whole
    Delete,       // deleted with everything below it when registering; nothing else
};

struct ScriptValue
{
    std::wstring name;  // empty for a key's default value
    DWORD type = REG_SZ;  // REG_SZ, REG_EXPAND_SZ or REG_DWORD
    std::wstring text;  // the data of the string types
    DWORD number = 0;   // the data of REG_DWORD
};

struct ScriptKey
{
    std::wstring name;
    KeyMark mark = KeyMark::None;
    std::optional<ScriptValue> defaultValue;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> subkeys;
};

struct ScriptRootKey
{
    ScriptRoot root = ScriptRoot::ClassesRoot;
    std::vector<ScriptKey> keys;
};

struct RegistryScript
{
    std::vector<ScriptRootKey> roots;
};

struct Replacement
{
    std::wstring name;   // without the percent signs
    std::wstring value;  // inserted as literal text
};

using ReplacementTable = std::vector<Replacement>;

struct ScriptError
{
    unsigned line = 0;  // 1-based line of the offending token
    std::wstring message;
};

struct ScriptParseResult
{
    RegistryScript script;
    std::optional<ScriptError> error;  // set when the script is malformed; the tree is then empty
};

// Reads a whole script. Replacements are resolved while each token is read, so a
// value holding apostrophes, braces, percent signs or blanks stays one literal token.
ScriptParseResult ParseRegistryScript(std::wstring_view text, const ReplacementTable& replacements);
