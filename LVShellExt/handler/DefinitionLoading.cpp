#include "handler/ContextHandler.h"

bool CLorvaneContextHandler::AddDefinitionEntries(HMENU, PopupCounters&)
{
    return true;
}

void CLorvaneContextHandler::AddMenuItemEntry(HMENU, IXMLDOMElement*, PopupCounters&) {}

void CLorvaneContextHandler::AddSeparatorEntry(HMENU, IXMLDOMElement*, PopupCounters&) {}
