#pragma once

#include <string>
#include <string_view>

// Raw deflate data (RFC 1951), as a zip entry of method 8 holds it, inflated. False
// for data that is damaged, ends early or would inflate to more than `limit` bytes.
bool Inflate(std::string_view deflated, size_t limit, std::string& inflated);
