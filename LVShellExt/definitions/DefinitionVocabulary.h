#pragma once

// The words of ShellMenu.xml: what the handler reads and what the linter checks
// against. Every word is compared exactly, letter case and all.

// Entries: the elements directly inside the document element.
inline constexpr wchar_t kMenuItemElement[] = L"menuItem";
inline constexpr wchar_t kSeparatorElement[] = L"separator";

// Value elements, each read from the first descendant of that name.
inline constexpr wchar_t kNameElement[] = L"name";
inline constexpr wchar_t kTargetElement[] = L"target";
inline constexpr wchar_t kArgumentsElement[] = L"arguments";
inline constexpr wchar_t kHelpElement[] = L"help";
inline constexpr wchar_t kMaskElement[] = L"mask";
inline constexpr wchar_t kScopeElement[] = L"scope";

// The count bounds, attributes of the scope element.
inline constexpr wchar_t kMinAttribute[] = L"min";
inline constexpr wchar_t kMaxAttribute[] = L"max";

// Scope words; any other text, or no scope, reads as all items.
inline constexpr wchar_t kFilesScope[] = L"Files";
inline constexpr wchar_t kDirectoriesScope[] = L"Directories";
inline constexpr wchar_t kAllScope[] = L"All";
inline constexpr const wchar_t* kScopeWords[] = {kFilesScope, kDirectoriesScope, kAllScope};

// The mask of an entry without one: it tests no names.
inline constexpr wchar_t kAnyFileMask[] = L"*.*";

// The value elements each kind of entry reads, in the handler's order.
inline constexpr const wchar_t* kMenuItemValues[] = {kNameElement, kTargetElement, kArgumentsElement,
                                                     kHelpElement, kMaskElement,   kScopeElement};
inline constexpr const wchar_t* kSeparatorValues[] = {kMaskElement, kScopeElement};
