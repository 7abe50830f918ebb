/*
 * Fills short text up on the right and never cuts long text.
 */
#include "console/TextFormat.h"

std::wstring Padded(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}
