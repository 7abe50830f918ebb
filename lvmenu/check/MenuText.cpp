/*
 * Turns a menu item's name into the text that is drawn and the characters marked in it, and words
 * the difference for a message. DrawnTextNote builds its note on what DrawMenuText finds.
 */
#include "check/MenuText.h"

#include <windows.h>

#include "win/Text.h"

namespace
{
std::wstring Underlined(const DrawnMenuText::Mark& mark)
{
    if (mark.character == L'\0')
        return L"nothing underlined";
    if (mark.character <= L' ')
        return L"a blank underlined";
    return std::wstring(1, mark.character) + L" underlined";
}
}

DrawnMenuText DrawMenuText(const std::wstring& name)
{
    DrawnMenuText drawn;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] != L'&')
        {
            drawn.text += name[i];
            continue;
        }
        // Pairs are taken from the left, so "&&&x" gives the text "&x" with one mark, on x at
        // index 1.
        if (i + 1 < name.size() && name[i + 1] == L'&')
        {
            drawn.text += L'&';
            ++i;
            continue;
        }
        // The marked character is not skipped: the next turn adds it to the text, at the index
        // stored here.
        drawn.marks.push_back({drawn.text.size(), i + 1 < name.size() ? name[i + 1] : L'\0'});
    }
    return drawn;
}

bool IsShortcutCharacter(wchar_t c)
{
    return c != L'\0' && ::IsCharAlphaNumericW(c);
}

wchar_t ShortcutKey(wchar_t c)
{
    wchar_t upper = c;
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &c, 1, &upper, 1, nullptr, nullptr, 0);
    return upper;
}

std::wstring DrawnTextNote(const std::wstring& name)
{
    const DrawnMenuText drawn = DrawMenuText(name);
    if (drawn.text == name)
        return {};
    std::wstring note = L"drawn as " + Quoted(drawn.text);
    if (drawn.marks.size() == 1)
        note += L", " + Underlined(drawn.marks[0]);
    else if (drawn.marks.size() > 1)
        note += L", " + std::to_wstring(drawn.marks.size()) + L" shortcut marks";
    return note;
}
