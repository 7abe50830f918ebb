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

// The whole record of one entry, every value read before anything is decided: a menu
// item's texts, then its filter elements, each from the first element of its name
// with the attributes the filter reads. A separator reads only its filter elements;
// its texts stay empty.
MenuCommand ReadMenuItemEntry(IXMLDOMElement* entry);
MenuCommand ReadSeparatorEntry(IXMLDOMElement* entry);
