#pragma once

#include <string>

#include "CaseRandom.h"

// Definition files for the fuzzer: a document built from the format's own words and
// their near misses (another letter case, a namespace prefix, a letter short or too
// many), with entries nested, repeated, misplaced or empty, counts that are odd or no
// numbers, masks of stars and question marks, and text beyond ASCII. The result is
// UTF-8 without a byte-order mark; EncodeDefinition turns it into the file's bytes.
std::string GenerateDefinitionText(CaseRandom& random);

// The document in UTF-8 or UTF-16 (either byte order), with or without a byte-order
// mark, then sometimes cut, spliced or bit-flipped.
std::string EncodeDefinition(const std::string& utf8, CaseRandom& random);
