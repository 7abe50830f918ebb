#pragma once

#include <msxml2.h>

#include <string>
#include <vector>

#include "definitions/EntryApplies.h"
#include "shell/MenuTree.h"

// Why an entry is not in the menu, in words: the first failing test with the
// numbers and names that made it fail, e.g. "3 items counted, max 2".
std::wstring DescribeFailure(const EntryVerdict& verdict, const MenuCommand& record, const SelectionList& selection);

// Every entry of the loaded definition file, judged against the selection by the
// handler's own code, and matched against the popup the handler really built; below
// an entry, each of its values that the handler reads otherwise than written.
std::wstring ExplainEntries(IXMLDOMDocument2* document, const SelectionList& selection,
                            const SelectionCounts& counts, const MenuBuild& build);
