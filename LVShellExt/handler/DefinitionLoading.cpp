#include <new>
#include <utility>

#include "WholePath.h"
#include "definitions/EntryApplies.h"
#include "definitions/EntryReading.h"
#include "handler/ContextHandler.h"
#include "handler/MenuItems.h"
#include "xml/ComError.h"
#include "xml/XmlDocument.h"

namespace
{
constexpr wchar_t kDefinitionInFolder[] = L"Kestrane Software\\Lorvane\\ShellMenu.xml";

// One COM initialisation of the calling thread, balanced when the owner goes.
class ComApartment
{
public:
    ComApartment() noexcept : initialized_(SUCCEEDED(::CoInitialize(nullptr))) {}
    ~ComApartment()
    {
        if (initialized_)
            ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool Initialized() const noexcept { return initialized_; }

private:
    bool initialized_;
};

enum class Lookup
{
    Loaded,
    NotLoaded,
    GiveUp,
};

// The copy in one of the user's application-data folders. A folder that cannot be
// named ends the search; a path too long to hold counts as a copy that did not load.
Lookup LoadFromFolder(IXMLDOMDocument2* document, int folder)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)))
        return Lookup::GiveUp;
    if (!AppendWholePath(path, kDefinitionInFolder))
        return Lookup::NotLoaded;
    return LoadXmlFile(document, path) ? Lookup::Loaded : Lookup::NotLoaded;
}

// The values both kinds of entry have: the mask, then the scope with its bounds.
void ReadSelectionRules(IXMLDOMElement* entry, MenuCommand& record)
{
    record.mask = ReadEntryText(entry, L"mask", SharedBstr(L"*.*"));
    EntryScope scope = ReadEntryScope(entry);
    record.scope = std::move(scope.scope);
    record.minCount = scope.minCount;
    record.maxCount = scope.maxCount;
}

// Makes room for one more record before its item goes into the menu, so that the
// append after the insertion cannot fail and leave an item without its record.
void ReserveRecord(CommandTable& commands)
{
    if (commands.size() == commands.capacity())
        commands.reserve(commands.empty() ? 16 : commands.size() * 2);
}
}

bool CLorvaneContextHandler::AddDefinitionEntries(HMENU popup, PopupCounters& counters)
{
    // Declared before every DOM owner, so that all of them are gone when the
    // apartment closes.
    const ComApartment apartment;
    if (!apartment.Initialized())
        return false;

    try
    {
        ComPtr<IXMLDOMDocument2> document;
        if (FAILED(CreateXmlDocument(document)))
            return false;
        SetAsync(document.Get(), false);

        Lookup found = Lookup::NotLoaded;
        for (int folder : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA})
        {
            found = LoadFromFolder(document.Get(), folder);
            if (found == Lookup::GiveUp)
                return false;
            if (found == Lookup::Loaded)
                break;
        }
        if (found != Lookup::Loaded)
        {
            if (!LocateInstalledDefinition())
                return false;
            if (!LoadXmlFile(document.Get(), installedDefinitionPath))
                return true;
        }

        // Only the root's own children are entries; the root's name does not matter.
        const ComPtr<IXMLDOMElement> root = DocumentElement(document.Get());
        for (ComPtr<IXMLDOMNode> node = FirstChild(root.Get()); node; node = NextSibling(node.Get()))
        {
            if (NodeType(node.Get()) != NODE_ELEMENT)
                continue;
            const ComPtr<IXMLDOMElement> element = AsElement(node.Get());
            const SharedBstr name = NodeName(element.Get());
            if (name == L"menuItem")
                AddMenuItemEntry(popup, element.Get(), counters);
            else if (name == L"separator")
                AddSeparatorEntry(popup, element.Get(), counters);
        }
    }
    catch (const ComError&)
    {
        // What was inserted before the failure stays; the fixed entries follow.
    }
    catch (const std::bad_alloc&)
    {
        // Treated like a failing DOM call: nothing may escape the shell's call.
    }
    return true;
}

void CLorvaneContextHandler::AddMenuItemEntry(HMENU popup, IXMLDOMElement* entry, PopupCounters& counters)
{
    // Every value is read before anything is decided, so a failing read leaves
    // neither an item nor a record behind.
    MenuCommand record;
    record.name = ReadEntryText(entry, L"name", SharedBstr());
    record.target = ReadEntryText(entry, L"target", SharedBstr());
    record.arguments = ReadEntryText(entry, L"arguments", SharedBstr());
    record.help = ReadEntryText(entry, L"help", SharedBstr());
    ReadSelectionRules(entry, record);

    if (!counters.HasRoomForEntry() || !EntryApplies({fileCount, directoryCount, itemCount}, selection, record))
        return;

    ReserveRecord(commands);
    InsertTextItem(popup, record.name.c_str(), counters.nextCommandId, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}

void CLorvaneContextHandler::AddSeparatorEntry(HMENU popup, IXMLDOMElement* entry, PopupCounters& counters)
{
    MenuCommand record;
    record.isSeparator = 1;
    ReadSelectionRules(entry, record);

    if (!counters.HasRoomForEntry() || !EntryApplies({fileCount, directoryCount, itemCount}, selection, record))
        return;

    ReserveRecord(commands);
    InsertSeparatorItem(popup, counters.nextCommandId, counters.nextPosition);
    commands.push_back(std::move(record));
    counters.Advance();
}
