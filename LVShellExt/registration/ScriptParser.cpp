#include "registration/ScriptParser.h"

#include <utility>

#include "win/Text.h"
#include "win/ThisModule.h"

namespace
{
// Registry key names are at most 255 characters; a longer one is refused here so
// that a script never fails half-way through being written.
constexpr size_t kMaxKeyNameLength = 255;

struct Token
{
    enum class Kind
    {
        End,
        Word,    // a bare word
        Quoted,  // a quoted string
        OpenBrace,
        CloseBrace,
        Equals,
    };

    Kind kind = Kind::End;
    std::wstring_view raw;  // as written, for keywords
    std::wstring text;      // unquoted, with replacements resolved
    unsigned line = 1;
};

// Thrown inside the parser only; ParseRegistryScript turns it into its result.
struct ParseFailure
{
    ScriptError error;
};

[[noreturn]] void Fail(unsigned line, std::wstring message)
{
    throw ParseFailure{{line, std::move(message)}};
}

class Tokenizer
{
public:
    Tokenizer(std::wstring_view text, const ReplacementTable& replacements)
        : text_(text), replacements_(replacements)
    {
    }

    const Token& Peek()
    {
        if (!peeked_)
        {
            peeked_ = Read();
        }
        return *peeked_;
    }

    Token Next()
    {
        Peek();
        Token token = std::move(*peeked_);
        peeked_.reset();
        return token;
    }

private:
    Token Read()
    {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (at_ == text_.size())
            return token;
        if (text_[at_] == L'\'')
            return ReadQuoted(token);
        return ReadWord(token);
    }

    void SkipBlanks()
    {
        for (; at_ < text_.size() && IsAsciiSpace(text_[at_]); ++at_)
        {
            if (text_[at_] == L'\n')
                ++line_;
        }
    }

    Token& ReadQuoted(Token& token)
    {
        const size_t start = at_++;
        for (;;)
        {
            if (at_ == text_.size())
                Fail(token.line, L"unterminated quoted string");
            const wchar_t c = text_[at_];
            if (c == L'\'')
            {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == L'\'')
                {
                    token.text += L'\'';
                    at_ += 2;
                    continue;
                }
                ++at_;
                break;
            }
            if (c == L'%')
            {
                at_ = ExpandReplacement(at_, L'\'', token);
                continue;
            }
            if (c == L'\n')
                ++line_;
            token.text += c;
            ++at_;
        }
        if (at_ < text_.size() && !IsAsciiSpace(text_[at_]))
            Fail(line_, L"a quoted string must be followed by white space");
        token.kind = Token::Kind::Quoted;
        token.raw = text_.substr(start, at_ - start);
        return token;
    }

    Token& ReadWord(Token& token)
    {
        const size_t start = at_;
        while (at_ < text_.size() && !IsAsciiSpace(text_[at_]))
            ++at_;
        token.raw = text_.substr(start, at_ - start);

        if (token.raw == L"{")
        {
            token.kind = Token::Kind::OpenBrace;
            return token;
        }
        if (token.raw == L"}")
        {
            token.kind = Token::Kind::CloseBrace;
            return token;
        }
        if (token.raw == L"=")
        {
            token.kind = Token::Kind::Equals;
            return token;
        }
        CheckWordCharacters(token);

        for (size_t i = start; i < at_;)
        {
            if (text_[i] == L'%')
            {
                i = ExpandReplacement(i, L'\0', token);
                continue;
            }
            token.text += text_[i++];
        }
        token.kind = Token::Kind::Word;
        return token;
    }

    // A bare word may be braced as a whole ({GUID}); any other brace, an apostrophe or
    // an equals sign inside it is a missing blank or a missing quote.
    static void CheckWordCharacters(const Token& token)
    {
        const std::wstring_view raw = token.raw;
        const bool braced = raw.size() >= 2 && raw.front() == L'{' && raw.back() == L'}';
        const std::wstring_view inner = braced ? raw.substr(1, raw.size() - 2) : raw;
        for (wchar_t c : inner)
        {
            if (c == L'{' || c == L'}')
                Fail(token.line, L"a brace must stand alone: '" + std::wstring(raw) + L"'");
            if (c == L'\'' || c == L'=')
                Fail(token.line, L"unexpected character in '" + std::wstring(raw) + L"'");
        }
    }

    // Resolves %NAME% or %% starting at the first percent sign; returns the position
    // after the closing one. The name must close within the token: before the closing
    // quote of a quoted string, or before white space in a bare word.
    size_t ExpandReplacement(size_t percent, wchar_t quote, Token& token)
    {
        const auto endsName = [quote](wchar_t c) { return c == L'%' || c == quote || (quote == L'\0' && IsAsciiSpace(c)); };
        size_t end = percent + 1;
        while (end < text_.size() && !endsName(text_[end]))
            ++end;
        if (end == text_.size() || text_[end] != L'%')
            Fail(token.line, L"unterminated replacement");

        const std::wstring_view name = text_.substr(percent + 1, end - percent - 1);
        if (name.empty())
        {
            token.text += L'%';
            return end + 1;
        }
        for (const Replacement& replacement : replacements_)
        {
            if (replacement.name == name)
            {
                token.text += replacement.value;
                return end + 1;
            }
        }
        Fail(token.line, L"unknown replacement %" + std::wstring(name) + L"%");
    }

    std::wstring_view text_;
    const ReplacementTable& replacements_;
    size_t at_ = 0;
    unsigned line_ = 1;
    std::optional<Token> peeked_;
};

class Parser
{
public:
    Parser(std::wstring_view text, const ReplacementTable& replacements) : tokens_(text, replacements) {}

    RegistryScript Script()
    {
        RegistryScript script;
        while (tokens_.Peek().kind != Token::Kind::End)
        {
            ScriptRootKey root;
            root.root = RootName(tokens_.Next());
            Expect(Token::Kind::OpenBrace, L"'{' after the root key");
            root.keys = KeyList(nullptr);
            script.roots.push_back(std::move(root));
        }
        return script;
    }

private:
    static ScriptRoot RootName(const Token& token)
    {
        if (token.kind == Token::Kind::Word)
        {
            for (const ScriptRootName& entry : kScriptRootNames)
            {
                if (EqualsIgnoringAsciiCase(token.raw, entry.longName) || EqualsIgnoringAsciiCase(token.raw, entry.shortName))
                    return entry.root;
            }
        }
        Fail(token.line, L"expected a root key such as HKCR, found " + Describe(token));
    }

    static bool IsKeyword(const Token& token, const wchar_t* keyword)
    {
        return token.kind == Token::Kind::Word && EqualsIgnoringAsciiCase(token.raw, keyword);
    }

    static bool IsAnyKeyword(const Token& token)
    {
        return IsKeyword(token, L"NoRemove") || IsKeyword(token, L"ForceRemove") || IsKeyword(token, L"val") ||
               IsKeyword(token, L"Delete");
    }

    static std::wstring Describe(const Token& token)
    {
        return token.kind == Token::Kind::End ? L"the end of the script" : L"'" + std::wstring(token.raw) + L"'";
    }

    void Expect(Token::Kind kind, const wchar_t* what)
    {
        const Token token = tokens_.Next();
        if (token.kind != kind)
            Fail(token.line, std::wstring(L"expected ") + what + L", found " + Describe(token));
    }

    // The entries of one pair of braces, after its '{' up to and with its '}'.
    // The owner is the key the braces belong to; null for a root key.
    std::vector<ScriptKey> KeyList(ScriptKey* owner)
    {
        std::vector<ScriptKey> keys;
        for (;;)
        {
            Token token = tokens_.Next();
            if (token.kind == Token::Kind::CloseBrace)
                return keys;
            if (token.kind == Token::Kind::End)
                Fail(token.line, L"missing '}' at the end of the script");

            if (IsKeyword(token, L"val"))
            {
                if (!owner)
                    Fail(token.line, L"a value must belong to a key below the root");
                ScriptValue value = Value(Name(false));
                owner->values.push_back(std::move(value));
                continue;
            }

            ScriptKey key;
            if (IsKeyword(token, L"NoRemove"))
                key.mark = KeyMark::NoRemove;
            else if (IsKeyword(token, L"ForceRemove"))
                key.mark = KeyMark::ForceRemove;
            else if (IsKeyword(token, L"Delete"))
                key.mark = KeyMark::Delete;

            key.name = key.mark == KeyMark::None ? CheckedName(std::move(token), true) : Name(true);
            if (key.mark == KeyMark::Delete)
            {
                const Token& next = tokens_.Peek();
                if (next.kind == Token::Kind::Equals || next.kind == Token::Kind::OpenBrace)
                    Fail(next.line, L"a deleted key takes no value and no subkeys");
                keys.push_back(std::move(key));
                continue;
            }
            KeyBody(key);
            keys.push_back(std::move(key));
        }
    }

    // The optional default value and the optional braces of a key.
    void KeyBody(ScriptKey& key)
    {
        if (tokens_.Peek().kind == Token::Kind::Equals)
        {
            tokens_.Next();
            key.defaultValue = Data(ScriptValue{});
        }
        if (tokens_.Peek().kind == Token::Kind::OpenBrace)
        {
            tokens_.Next();
            key.subkeys = KeyList(&key);
        }
    }

    std::wstring Name(bool keyName) { return CheckedName(tokens_.Next(), keyName); }

    static std::wstring CheckedName(Token token, bool keyName)
    {
        if (token.kind != Token::Kind::Word && token.kind != Token::Kind::Quoted)
            Fail(token.line, L"expected a name, found " + Describe(token));
        if (IsAnyKeyword(token))
            Fail(token.line, L"a keyword cannot be a name unless quoted: " + Describe(token));
        if (token.text.empty())
            Fail(token.line, L"a name cannot be empty");
        if (keyName)
        {
            if (token.text.find(L'\\') != std::wstring::npos)
                Fail(token.line, L"a key name cannot hold a backslash: " + Describe(token));
            if (token.text.size() > kMaxKeyNameLength)
                Fail(token.line, L"a key name is longer than 255 characters");
        }
        return std::move(token.text);
    }

    // "= type data" after the name of a value.
    ScriptValue Value(std::wstring name)
    {
        Expect(Token::Kind::Equals, L"'=' after the value name");
        ScriptValue value;
        value.name = std::move(name);
        return Data(std::move(value));
    }

    // "type data" after an equals sign.
    ScriptValue Data(ScriptValue value)
    {
        const Token type = tokens_.Next();
        if (IsKeyword(type, L"s"))
            value.type = REG_SZ;
        else if (IsKeyword(type, L"e"))
            value.type = REG_EXPAND_SZ;
        else if (IsKeyword(type, L"d"))
            value.type = REG_DWORD;
        else
            Fail(type.line, L"unknown value type " + Describe(type) + L"; expected s, e or d");

        Token data = tokens_.Next();
        if (data.kind != Token::Kind::Word && data.kind != Token::Kind::Quoted)
            Fail(data.line, L"missing value data, found " + Describe(data));
        if (value.type == REG_DWORD)
            value.number = Number(data);
        else
            value.text = std::move(data.text);
        return value;
    }

    static DWORD Number(const Token& token)
    {
        std::wstring_view digits = token.text;
        unsigned base = 10;
        if (digits.size() > 2 && digits[0] == L'0' && AsciiLower(digits[1]) == L'x')
        {
            base = 16;
            digits.remove_prefix(2);
        }
        if (digits.empty())
            Fail(token.line, L"a number is expected: " + Describe(token));

        unsigned long long number = 0;
        for (wchar_t c : digits)
        {
            unsigned digit = 0;
            if (c >= L'0' && c <= L'9')
                digit = static_cast<unsigned>(c - L'0');
            else if (base == 16 && AsciiLower(c) >= L'a' && AsciiLower(c) <= L'f')
                digit = static_cast<unsigned>(AsciiLower(c) - L'a' + 10);
            else
                Fail(token.line, L"a number is expected: " + Describe(token));
            number = number * base + digit;
            if (number > 0xFFFFFFFFull)
                Fail(token.line, L"the number does not fit in 32 bits: " + Describe(token));
        }
        return static_cast<DWORD>(number);
    }

    Tokenizer tokens_;
};
}

ScriptParseResult ParseRegistryScript(std::wstring_view text, const ReplacementTable& replacements)
{
    ScriptParseResult result;
    try
    {
        result.script = Parser(text, replacements).Script();
    }
    catch (ParseFailure& failure)
    {
        StayLoadedAfterThrow();
        result.error = std::move(failure.error);
    }
    return result;
}
