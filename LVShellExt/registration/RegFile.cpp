#include "registration/RegFile.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace
{
constexpr wchar_t kLineEnd[] = L"\r\n";

const wchar_t* RootName(ScriptRoot root)
{
    for (const ScriptRootName& name : kScriptRootNames)
    {
        if (name.root == root)
            return name.longName;
    }
    return L"";
}

bool IsPrintableAscii(std::wstring_view text)
{
    for (wchar_t c : text)
    {
        if (c < L' ' || c > L'~')
            return false;
    }
    return true;
}

// Writes the sections of one script; the first error stops it.
class Writer
{
public:
    explicit Writer(ScriptMode mode) : mode_(mode) {}

    void Keys(const std::wstring& parent, const std::vector<ScriptKey>& keys)
    {
        for (auto key = keys.begin(); error_.empty() && key != keys.end(); ++key)
        {
            const std::wstring path = parent + L"\\" + key->name;
            if (!Printable(path, path))
                return;
            if (mode_ == ScriptMode::Register)
                Register(path, *key);
            else
                Unregister(path, *key);
        }
    }

    const std::wstring& Error() const { return error_; }
    const std::vector<std::wstring>& Sections() const { return sections_; }

private:
    void Register(const std::wstring& path, const ScriptKey& key)
    {
        if (key.mark == KeyMark::Delete)
        {
            sections_.push_back(L"[-" + path + L"]" + kLineEnd);
            return;
        }
        if (key.defaultValue || !key.values.empty() || key.subkeys.empty())
        {
            std::wstring section = L"[" + path + L"]" + kLineEnd;
            if (key.defaultValue)
                section += L"@=" + Data(path, *key.defaultValue) + kLineEnd;
            for (const ScriptValue& value : key.values)
                section += Name(path, value.name) + L"=" + Data(path, value) + kLineEnd;
            sections_.push_back(std::move(section));
        }
        Keys(path, key.subkeys);
    }

    void Unregister(const std::wstring& path, const ScriptKey& key)
    {
        switch (key.mark)
        {
        case KeyMark::ForceRemove:
            sections_.push_back(L"[-" + path + L"]" + kLineEnd);
            return;
        case KeyMark::NoRemove:
            if (!key.values.empty())
            {
                std::wstring section = L"[" + path + L"]" + kLineEnd;
                for (const ScriptValue& value : key.values)
                    section += Name(path, value.name) + L"=-" + kLineEnd;
                sections_.push_back(std::move(section));
            }
            Keys(path, key.subkeys);
            return;
        case KeyMark::Delete:
            return;
        default:
            Fail(path, L"a plain key is removed only when nothing is left in it, which a .reg file cannot say: mark "
                       L"it NoRemove or ForceRemove");
        }
    }

    std::wstring Name(const std::wstring& path, const std::wstring& name)
    {
        return Printable(path, name) ? Quoted(name) : std::wstring();
    }

    std::wstring Data(const std::wstring& path, const ScriptValue& value)
    {
        switch (value.type)
        {
        case REG_DWORD:
        {
            wchar_t digits[9] = {};
            std::swprintf(digits, 9, L"%08lx", static_cast<unsigned long>(value.number));
            return std::wstring(L"dword:") + digits;
        }
        case REG_SZ:
            return Printable(path, value.text) ? Quoted(value.text) : std::wstring();
        default:
            Fail(path, L"an expandable string, which a .reg file holds only as hex(2) bytes, is not written");
            return {};
        }
    }

    static std::wstring Quoted(const std::wstring& text)
    {
        std::wstring quoted = L"\"";
        for (wchar_t c : text)
        {
            if (c == L'\\' || c == L'"')
                quoted += L'\\';
            quoted += c;
        }
        return quoted + L"\"";
    }

    bool Printable(const std::wstring& path, std::wstring_view text)
    {
        if (IsPrintableAscii(text))
            return true;
        Fail(path, L"text beyond printable ASCII, which an ASCII .reg file cannot hold");
        return false;
    }

    void Fail(const std::wstring& path, const std::wstring& what)
    {
        if (error_.empty())
            error_ = path + L": " + what;
    }

    ScriptMode mode_;
    std::vector<std::wstring> sections_;
    std::wstring error_;
};
}

RegFile WriteRegFile(const RegistryScript& script, ScriptMode mode, std::wstring_view comment)
{
    std::wstring text = std::wstring(L"Windows Registry Editor Version 5.00") + kLineEnd + kLineEnd;
    for (size_t start = 0; start <= comment.size();)
    {
        const size_t end = std::min(comment.find(L'\n', start), comment.size());
        const std::wstring_view line = comment.substr(start, end - start);
        if (!IsPrintableAscii(line))
            return {{}, L"the comment holds text beyond printable ASCII"};
        text += L"; " + std::wstring(line) + kLineEnd;
        start = end + 1;
    }

    Writer writer(mode);
    for (const ScriptRootKey& root : script.roots)
        writer.Keys(RootName(root.root), root.keys);
    if (!writer.Error().empty())
        return {{}, writer.Error()};
    for (const std::wstring& section : writer.Sections())
        text += kLineEnd + section;
    return {std::string(text.begin(), text.end()), {}};
}
