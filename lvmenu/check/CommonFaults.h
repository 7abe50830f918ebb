#pragma once

#include <string>

// The causes behind most files that do not load, found in the bytes themselves, so
// that the advice does not hang on how one parser words its message.
enum class CommonFault
{
    None,
    BareAmpersand, // a & that starts no entity or character reference
    NotUtf8,       // no byte-order mark and no other encoding declared, yet not UTF-8
};

CommonFault FindCommonFault(const std::string& bytes);
