#pragma once

#include <string>

#include "check/DefinitionElements.h"

// What the XML parser said about a file it would not load.
struct XmlParseError
{
    long errorCode;
    long line;   // 0 when the parser names no line
    long column;
    std::wstring reason;
};

// Loads the file into a DOMDocument30 the way the handler does. When it loads, fills
// `elements` (lines unknown) and returns true; when not, fills `error` with what the
// document reports and returns false. A failing DOM call raises ComError.
bool ReadDefinitionDocument(const std::wstring& path, DefinitionElements& elements, XmlParseError& error);
