#pragma once

#include <string>

#include "check/DefinitionElements.h"
#include "xml/XmlDocument.h"

// Loads the file into a DOMDocument30 the way the handler does. When it loads, fills
// `elements` (lines unknown) and returns true; when not, fills `error` with what the
// document reports and returns false. A failing DOM call raises ComError.
bool ReadDefinitionDocument(const std::wstring& path, DefinitionElements& elements, XmlParseError& error);

// One element and everything inside it, read as ReadDefinitionDocument reads a file.
DefinitionElements ReadEntryElements(IXMLDOMElement* entry);
