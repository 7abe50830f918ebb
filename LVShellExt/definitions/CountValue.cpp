#include "definitions/CountValue.h"

#include "win/Text.h"

int ScanCountValue(const wchar_t* text) noexcept
{
    if (!text)
        return kNoBound;
    while (IsAsciiSpace(*text))
        ++text;

    const bool negative = *text == L'-';
    if (negative || *text == L'+')
        ++text;
    if (!IsAsciiDigit(*text))
        return kNoBound;

    // The magnitude stops growing once it is past the range, so no digit count can
    // overflow it; such a value then saturates rather than wrapping round.
    constexpr long long kPastRange = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; IsAsciiDigit(*text); ++text)
    {
        if (magnitude < kPastRange)
            magnitude = magnitude * 10 + (*text - L'0');
    }

    if (negative)
        return magnitude >= kPastRange ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}
