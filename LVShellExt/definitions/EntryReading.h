#pragma once

#include <windows.h>
#include <msxml2.h>

#include "definitions/MenuCommand.h"
#include "win/ComPtr.h"
#include "win/SharedBstr.h"
#include "xml/XmlDocument.h"

// How the values of one definition entry are read from the elements below it.
// Every DOM failure leaves as ComError; nothing here catches.

// The text of the first descendant element named `tagName`, in document order,
// or `fallback` when the entry has none.
SharedBstr ReadEntryText(IXMLDOMElement* entry, const wchar_t* tagName, const SharedBstr& fallback);

// What the entry's first `scope` element says: exactly "Files", "Directories" or
// "All", and the count bounds, -1 where there is none.
struct EntryScope
{
    SharedBstr scope;
    int minCount = -1;
    int maxCount = -1;
};

EntryScope ReadEntryScope(IXMLDOMElement* entry);

// The number the attribute starts with, or -1 when it is absent or starts with none.
int ReadCountAttribute(IXMLDOMElement* element, const wchar_t* name);

// Which children of the document element are entries: elements named exactly
// "menuItem" or "separator" (case counts, a prefix does not match).
enum class EntryKind
{
    NotAnEntry,
    MenuItem,
    Separator,
};

EntryKind KindOfEntry(IXMLDOMElement* child);

// Calls `visit(kind, element)` for every entry of the document, in document order,
// until it returns false. Only the root's own children are entries; the root's name
// does not matter.
template <class Visit>
void ForEachEntry(IXMLDOMDocument2* document, Visit&& visit)
{
    const ComPtr<IXMLDOMElement> root = DocumentElement(document);
    for (ComPtr<IXMLDOMNode> node = FirstChild(root.Get()); node; node = NextSibling(node.Get()))
    {
        if (NodeType(node.Get()) != NODE_ELEMENT)
            continue;
        const ComPtr<IXMLDOMElement> element = AsElement(node.Get());
        const EntryKind kind = KindOfEntry(element.Get());
        if (kind != EntryKind::NotAnEntry && !visit(kind, element.Get()))
            return;
    }
}

// The whole record of one entry, every value read before anything is decided. A
// separator reads only its mask and scope; its texts stay empty.
MenuCommand ReadMenuItemEntry(IXMLDOMElement* entry);
MenuCommand ReadSeparatorEntry(IXMLDOMElement* entry);
