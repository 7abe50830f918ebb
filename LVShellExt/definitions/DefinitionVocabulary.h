#pragma once

#include <array>

// The words of ShellMenu.xml: what the handler reads and what the linter checks
// against. Every word is compared exactly, letter case and all. The filter elements
// (mask, scope) declare their words beside their rules; EntryFilters.h lists them.

// Entries: the elements directly inside the document element.
inline constexpr wchar_t kMenuItemElement[] = L"menuItem";
inline constexpr wchar_t kSeparatorElement[] = L"separator";

// Value elements, each read from the first descendant of that name.
inline constexpr wchar_t kNameElement[] = L"name";
inline constexpr wchar_t kTargetElement[] = L"target";
inline constexpr wchar_t kArgumentsElement[] = L"arguments";
inline constexpr wchar_t kHelpElement[] = L"help";

// The texts only a menu item reads, in the handler's order; its filter elements follow.
inline constexpr std::array<const wchar_t*, 4> kMenuItemTexts = {kNameElement, kTargetElement, kArgumentsElement,
                                                                 kHelpElement};
