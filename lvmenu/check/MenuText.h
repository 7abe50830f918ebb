#pragma once

#include <string>
#include <vector>

// How Windows draws a menu item's text: "&&" stands for one "&"; a single "&" is left
// out and marks the character after it as the item's keyboard shortcut, drawn
// underlined.
struct DrawnMenuText
{
    std::wstring text; // as drawn

    struct Mark
    {
        size_t at;         // the marked character's index in `text`; text.size() at the end
        wchar_t character; // L'\0' for a mark at the end
    };
    std::vector<Mark> marks; // every single "&", in order
};

DrawnMenuText DrawMenuText(const std::wstring& name);

// A letter or a digit: what a mark is meant to make a shortcut of. Before a blank, a
// punctuation mark or the end, the "&" only vanishes.
bool IsShortcutCharacter(wchar_t c);

// The character as the keyboard picks it: without letter case.
wchar_t ShortcutKey(wchar_t c);

// The text Windows draws, and what it underlines, when that is not the name as
// written: "drawn as "Resize photos", R underlined"; empty when the two are the same.
std::wstring DrawnTextNote(const std::wstring& name);
