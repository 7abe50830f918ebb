#pragma once

// Reads the number at the start of a min or max attribute value: white space, one
// optional sign, then ASCII decimal digits up to the first non-digit (the rest is
// ignored). -1 ("no bound") when no digit was read or the text is null.
// White space is what the C locale calls so: space, \t, \n, \v, \f and \r.
// Values beyond the signed 32-bit range saturate at INT_MAX or INT_MIN.
// Independent of any locale or C runtime state.
int ScanCountValue(const wchar_t* text) noexcept;
