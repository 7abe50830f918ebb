#pragma once

#include <string>

// What one lookup of an entry's values costs the XML document service: the first
// menuItem of the file is asked for its descendant elements named `name`,
// `lookups` times, each list's length read. Returns the seconds of all lookups;
// false in `found` when the file has no such entry.
double TimeDescendantLookups(const std::wstring& path, int lookups, bool& found);
