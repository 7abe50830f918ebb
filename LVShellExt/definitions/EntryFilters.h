#pragma once

#include <array>
#include <cstddef>

#include "definitions/DefinitionVocabulary.h"
#include "definitions/MaskFilter.h"
#include "definitions/ScopeFilter.h"

// The filter elements of an entry (FilterElement.h says what each declares), for
// everything that reads, judges, checks or explains them to go through.
template <class... Filters>
struct FilterList
{
    static constexpr std::array<const wchar_t*, sizeof...(Filters)> kElements = {Filters::kElement...};

    // Calls visit(filter) with a value of each filter's type, in order.
    template <class Visit>
    static void ForEach(Visit&& visit)
    {
        (visit(Filters{}), ...);
    }

    // The same until a call returns false; whether none did.
    template <class Visit>
    static bool All(Visit&& visit)
    {
        return (visit(Filters{}) && ...);
    }
};

// The order the handler reads them in, after a menu item's texts.
using FiltersInReadingOrder = FilterList<MaskFilter, ScopeFilter>;
// The order it judges them in: the first test that fails decides.
using FiltersInJudgingOrder = FilterList<ScopeFilter, MaskFilter>;

// The names of both lists, the first list's first.
template <size_t A, size_t B>
constexpr std::array<const wchar_t*, A + B> JoinedNames(const std::array<const wchar_t*, A>& a,
                                                        const std::array<const wchar_t*, B>& b)
{
    std::array<const wchar_t*, A + B> joined{};
    for (size_t i = 0; i < A; ++i)
        joined[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        joined[A + i] = b[i];
    return joined;
}

// Every attribute the filters of the list read, in the list's order.
template <class... Filters>
constexpr auto AttributesOf(FilterList<Filters...>)
{
    std::array<const wchar_t*, (Filters::kAttributes.size() + ... + 0)> all{};
    size_t at = 0;
    (
        [&] {
            for (const wchar_t* name : Filters::kAttributes)
                all[at++] = name;
        }(),
        ...);
    return all;
}

// The value elements each kind of entry reads, in the handler's order.
inline constexpr auto kMenuItemValues = JoinedNames(kMenuItemTexts, FiltersInReadingOrder::kElements);
inline constexpr auto kSeparatorValues = FiltersInReadingOrder::kElements;

// Every attribute a filter element is read with.
inline constexpr auto kFilterAttributes = AttributesOf(FiltersInReadingOrder{});
