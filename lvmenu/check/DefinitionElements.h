#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One element of a definition file as the handler's XML document reads it, with the
// line it stands on. Plain data, so that the rules about the file need no parser.
struct DefinitionElement
{
    static constexpr size_t kNoParent = static_cast<size_t>(-1);

    std::wstring name; // qualified, prefix and all, as the document names it
    std::wstring text; // text content; read only for the elements that hold entry values
    // The attributes that filter elements are read with (min, max), those it has.
    struct AttributeValue
    {
        std::wstring name;
        std::wstring value;
    };
    std::vector<AttributeValue> filterAttributes;
    std::vector<std::wstring> attributeNames;
    long line = 0;     // where its start tag ends; 0 when unknown
    size_t parent = kNoParent;
    size_t end = 0;    // one past the last element inside it
};

// Every element of the document in document order: the document element first, and
// the elements inside element i at indexes i + 1 up to its `end`. A flat list keeps
// deeply nested files from costing stack.
using DefinitionElements = std::vector<DefinitionElement>;
