/*
 * Performs the work of a right-click with direct Win32, shell and DOM calls and returns the
 * seconds it took. Capture turns a data object's drop list into counted paths; BuildMenu loads the
 * definition file, has InsertEntries judge its entries against those paths and hangs the resulting
 * popup in the caller's menu. Filter names, reading order and tests come from the shared filter
 * list and EntryApplies, so a filter added there is read here too. The timing functions put two
 * Now() calls around these steps, and the combined ones capture first because the menu is built
 * from the captured paths.
 */
#include "Floors.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <msxml2.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "Timing.h"
#include "commands/ProductNames.h"
#include "commands/UserTexts.h"
#include "definitions/DefinitionVocabulary.h"
#include "definitions/EntryApplies.h"
#include "definitions/EntryFilters.h"
#include "definitions/MaskVerdicts.h"
#include "win/ComPtr.h"
#include "win/SharedBstr.h"
#include "win/Win32Handles.h"
#include "xml/XmlDocument.h"

namespace
{
// The longest path the file functions take, "\\?\" form included, and its terminator.
constexpr UINT kAnyPathCapacity = 32768;

// The names as the DOM takes them.
template <size_t N, size_t... I>
std::array<SharedBstr, N> Bstrs(const std::array<const wchar_t*, N>& names, std::index_sequence<I...>)
{
    // Expands to one SharedBstr per name in the order of `names`, so index i here still matches
    // Filter::kAttributes[i], which ReadWritten relies on.
    return {SharedBstr(names[I])...};
}

// A filter element's names, as the DOM takes them.
template <class Filter>
struct FilterWords
{
    SharedBstr element{Filter::kElement};
    std::array<SharedBstr, Filter::kAttributes.size()> attributes =
        Bstrs(Filter::kAttributes, std::make_index_sequence<Filter::kAttributes.size()>());
};

// The names of every filter of the list (for its type alone).
template <class... Filters>
std::tuple<FilterWords<Filters>...> WordsOf(FilterList<Filters...>);

// The definition format's names, as the DOM takes them.
struct Words
{
    SharedBstr menuItem{kMenuItemElement};
    SharedBstr separator{kSeparatorElement};
    SharedBstr name{kNameElement};
    SharedBstr target{kTargetElement};
    SharedBstr arguments{kArgumentsElement};
    SharedBstr help{kHelpElement};
    // WordsOf is only named inside decltype and never called; it yields a tuple with one
    // FilterWords per filter. ReadRules picks from it by type, so a filter type may occur only
    // once in the list.
    decltype(WordsOf(FiltersInReadingOrder())) filters;
};

// <msxml2.h> gives the element's interface no __uuidof.
ComPtr<IXMLDOMElement> ElementOf(IXMLDOMNode* node)
{
    ComPtr<IXMLDOMElement> element;
    node->QueryInterface(IID_IXMLDOMElement, element.PutVoid());
    return element;
}

// The first descendant element named `tag`: its text, and the element itself when
// asked for; false when the entry has none.
bool FirstDescendant(IXMLDOMElement* entry, const SharedBstr& tag, SharedBstr& text,
                     ComPtr<IXMLDOMElement>* element = nullptr)
{
    ComPtr<IXMLDOMNodeList> list;
    long length = 0;
    // A search without matches still succeeds and returns an empty list, so only the length tells
    // whether the entry has such an element.
    if (FAILED(entry->getElementsByTagName(tag.Get(), list.Put())) || FAILED(list->get_length(&length)) || length <= 0)
        return false;
    ComPtr<IXMLDOMNode> first;
    // Compared with S_OK because get_item answers S_FALSE, a success code, when there is no node
    // at the index.
    if (list->get_item(0, first.Put()) != S_OK)
        return false;
    BSTR value = nullptr;
    first->get_text(&value);
    text = SharedBstr::Attach(value);
    if (element)
        *element = ElementOf(first.Get());
    return true;
}

// An absent attribute comes back as S_FALSE with a VT_NULL value and becomes nullopt; one that is
// written but empty still arrives as a string, so the filters can tell the two apart.
std::optional<SharedBstr> Attribute(IXMLDOMElement* element, const SharedBstr& name)
{
    VARIANT value;
    ::VariantInit(&value);
    // On this path the string passes from the variant to the SharedBstr, so the variant must not
    // be cleared as well: that would free the string under its new owner.
    if (element->getAttribute(name.Get(), &value) == S_OK && value.vt == VT_BSTR)
        return SharedBstr::Attach(value.bstrVal);
    ::VariantClear(&value);
    return std::nullopt;
}

// What the entry's first element of the filter says, as the handler's reading gives it
// to the filter.
template <class Filter>
typename Filter::Written ReadWritten(IXMLDOMElement* entry, const FilterWords<Filter>& words)
{
    typename Filter::Written written;
    ComPtr<IXMLDOMElement> element;
    written.present =
        FirstDescendant(entry, words.element, written.text, Filter::kAttributes.empty() ? nullptr : &element);
    // Empty in two cases: the entry has no such element, or the filter reads no attributes and the
    // element was never asked for. The text and `present` are already set by then.
    if (!element)
        return written;
    for (size_t i = 0; i < words.attributes.size(); ++i)
        written.attributes[i] = Attribute(element.Get(), words.attributes[i]);
    return written;
}

// What an entry asks of the selection, read into a record by the filters themselves.
MenuCommand ReadRules(IXMLDOMElement* entry, const Words& words)
{
    MenuCommand rules;
    // The lambda needs its argument only for the type, which selects both the names in the tuple
    // and the Read to call. All filters write into the same record.
    FiltersInReadingOrder::ForEach([&](auto filter) {
        using Filter = decltype(filter);
        Filter::Read(ReadWritten(entry, std::get<FilterWords<Filter>>(words.filters)), rules);
    });
    return rules;
}

bool InsertItem(HMENU menu, UINT position, UINT type, const wchar_t* text, UINT id, HMENU popup = nullptr)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    // A separator sets its type alone, and an item with a popup sets the submenu instead of an id.
    // The `id` argument therefore has no effect for these two, which is why callers can pass 0.
    item.fMask = MIIM_TYPE | (type == MFT_SEPARATOR ? 0 : MIIM_STATE | (popup ? MIIM_SUBMENU : MIIM_ID));
    item.fType = type;
    item.fState = MFS_ENABLED;
    item.wID = id;
    item.hSubMenu = popup;
    item.dwTypeData = const_cast<wchar_t*>(text);
    return ::InsertMenuItemW(menu, position, TRUE, &item) != FALSE;
}

// The popup's items for every entry that applies; the number inserted.
int InsertEntries(IXMLDOMDocument2* document, const CapturedSelection& captured, HMENU popup)
{
    // Built once per call, so the strings are allocated once and not again for each entry.
    const Words words;
    // The total equals files plus directories, because Capture raises exactly one of the two for
    // each path it stores.
    const SelectionCounts counts{captured.files, captured.directories,
                                 static_cast<int>(captured.paths.size())};
    // Shared by all entries of the walk, so that a mask used by several entries can be answered
    // from an earlier verdict.
    MaskVerdicts masks(captured.paths);
    UINT position = 0;

    ComPtr<IXMLDOMElement> root;
    if (document->get_documentElement(root.Put()) != S_OK)
        return 0;
    ComPtr<IXMLDOMNode> node;
    root->get_firstChild(node.Put());
    while (node)
    {
        DOMNodeType type = NODE_INVALID;
        node->get_nodeType(&type);
        // Comments and text between the entries are children of the root as well and are passed
        // over here.
        if (type == NODE_ELEMENT)
        {
            BSTR rawName = nullptr;
            node->get_nodeName(&rawName);
            const SharedBstr name = SharedBstr::Attach(rawName);
            const bool menuItem = name == words.menuItem.c_str();
            const ComPtr<IXMLDOMElement> entry = ElementOf(node.Get());
            if (entry && (menuItem || name == words.separator.c_str()))
            {
                SharedBstr text;
                if (menuItem)
                {
                    // Only the name reaches the popup. The other three lookups are made for their
                    // cost, so `value` is overwritten each time and never read.
                    SharedBstr value;
                    FirstDescendant(entry.Get(), words.name, text);
                    FirstDescendant(entry.Get(), words.target, value);
                    FirstDescendant(entry.Get(), words.arguments, value);
                    FirstDescendant(entry.Get(), words.help, value);
                }
                if (EntryApplies(counts, masks, ReadRules(entry.Get(), words)))
                {
                    // `position` advances only for entries that apply, which keeps the items
                    // without gaps: if the first and third of three entries apply, they land at 0
                    // and 1, with 100 and 101 as ids.
                    InsertItem(popup, position, menuItem ? MFT_STRING : MFT_SEPARATOR, text.c_str(), 100 + position);
                    ++position;
                }
            }
        }
        // The sibling is fetched into its own pointer while the current node is still held. After
        // the last child it stays null and ends the loop.
        ComPtr<IXMLDOMNode> next;
        node->get_nextSibling(next.Put());
        node = std::move(next);
    }
    return static_cast<int>(position);
}

bool LoadFromStream(IXMLDOMDocument2* document, const wchar_t* path)
{
    // These settings must come before load. With async off, load returns only when parsing is
    // done, so its answer covers the whole file.
    document->put_async(VARIANT_FALSE);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    VARIANT prohibit;
    prohibit.vt = VT_BOOL;
    prohibit.boolVal = VARIANT_TRUE;
    const SharedBstr property(L"ProhibitDTD");
    document->setProperty(property.Get(), prohibit);

    ComPtr<IStream> file;
    if (FAILED(::SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_NONE, FILE_ATTRIBUTE_NORMAL, FALSE,
                                        nullptr, file.Put())))
        return false;
    // The variant borrows the stream pointer without adding a reference and is not cleared; `file`
    // stays the owner and outlives the load.
    VARIANT source;
    source.vt = VT_UNKNOWN;
    source.punkVal = file.Get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // A file that does not parse makes load return S_FALSE, which SUCCEEDED accepts, so the
    // boolean must be checked too.
    return SUCCEEDED(document->load(source, &loaded)) && loaded == VARIANT_TRUE;
}

void BuildMenu(const CapturedSelection& captured, FloorMenu menu, FloorWork& work)
{
    work = {};
    wchar_t path[MAX_PATH];
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)) ||
        !::PathAppendW(path, kDefinitionFolder) || !::PathAppendW(path, kDefinitionFile))
        return;
    MenuHandle popup(::CreatePopupMenu());
    // Without a popup CoInitialize is not reached, so nothing needs balancing. S_FALSE, for a
    // thread already in COM, passes as success and is balanced by the CoUninitialize below.
    if (!popup || FAILED(::CoInitialize(nullptr)))
        return;
    {
        // The inner block releases the document before CoUninitialize runs.
        ComPtr<IXMLDOMDocument2> document;
        if (SUCCEEDED(::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                         document.PutVoid())))
        {
            work.loaded = LoadFromStream(document.Get(), path);
            if (work.loaded)
                work.inserted = InsertEntries(document.Get(), captured, popup.Get());
        }
    }
    ::CoUninitialize();

    // With three entries the separator goes to 3 and the fixed entries to 4 and 5, six items in
    // all. Without entries, or when the file did not load, there is no separator and the fixed
    // entries take 0 and 1.
    UINT position = static_cast<UINT>(work.inserted);
    if (position > 0)
        InsertItem(popup.Get(), position++, MFT_SEPARATOR, nullptr, 0);
    for (const wchar_t* fixed : {kMenuEditorText, kAboutText})
    {
        InsertItem(popup.Get(), position, MFT_STRING, fixed, 100 + position);
        ++position;
    }
    work.inserted = static_cast<int>(position);

    // If this fails, `popup` still owns the menu and destroys it on return.
    if (!InsertItem(menu.shellMenu, 1, MFT_STRING, kPopupEntryText, 0, popup.Get()))
        return;
    // The shell's menu owns the popup from here on.
    popup.Release();
    InsertItem(menu.shellMenu, 2, MFT_SEPARATOR, nullptr, 0);
    ::SetMenuItemBitmaps(menu.shellMenu, 1, MF_BYPOSITION, menu.bitmap, nullptr);
}

void Capture(IDataObject* selection, CapturedSelection& captured)
{
    captured = {};
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (FAILED(selection->GetData(&format, medium.Put())))
        return;
    medium.MarkFilled();
    GlobalLockGuard lock(medium.Global());
    const auto drop = static_cast<HDROP>(lock.Get());
    if (!drop)
        return;

    // One buffer serves every path, which spares a separate call for each length.
    std::wstring path(kAnyPathCapacity, L'\0');
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        const UINT length = ::DragQueryFileW(drop, i, &path[0], kAnyPathCapacity);
        if (length == 0)
            continue;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            continue;
        // Copies only `length` characters; behind the terminator the buffer may still hold the
        // tail of a longer path read before.
        captured.paths.push_back({std::wstring(path.c_str(), length)});
        ++(attributes & FILE_ATTRIBUTE_DIRECTORY ? captured.directories : captured.files);
    }
}

int NameItemsCheaply(IShellItemArray* items)
{
    DWORD count = 0;
    items->GetCount(&count);
    int named = 0;
    ComPtr<IShellFolder> parent;
    for (DWORD index = 0; index < count; ++index)
    {
        ComPtr<IShellItem> item;
        ItemIdList id;
        if (FAILED(items->GetItemAt(index, item.Put())) || FAILED(::SHGetIDListFromObject(item.Get(), id.Put())))
            continue;
        // Points into `id`, so it is valid only as long as this iteration's id list.
        PCUITEMID_CHILD child = ::ILFindLastID(id.Get());
        // Bound at the first item whose id list could be taken. Nothing can have been named before
        // that, so a failed bind returns 0.
        if (!parent && FAILED(::SHBindToParent(id.Get(), IID_IShellFolder, parent.PutVoid(), nullptr)))
            return named;
        // Goes in as the question and comes back as the answer, so it has to be set anew for each
        // item.
        SFGAOF attributes = SFGAO_FILESYSTEM;
        STRRET name;
        CoTaskMemString path;
        if (SUCCEEDED(parent->GetAttributesOf(1, &child, &attributes)) && (attributes & SFGAO_FILESYSTEM) &&
            SUCCEEDED(parent->GetDisplayNameOf(child, SHGDN_FORPARSING, &name)) &&
            SUCCEEDED(::StrRetToStrW(&name, child, path.Put())))
            ++named;
    }
    return named;
}
}

double TimeCaptureFloor(IDataObject* selection, CapturedSelection& captured)
{
    const double start = Now();
    Capture(selection, captured);
    return Now() - start;
}

double TimeMenuFloor(const CapturedSelection& captured, FloorMenu menu, FloorWork& work)
{
    const double start = Now();
    BuildMenu(captured, menu, work);
    return Now() - start;
}

// The return value is computed before `captured` is destroyed, so freeing the paths is not timed;
// the medium, the document and COM are released inside the two steps and are.
double TimeRightClickFloor(IDataObject* selection, FloorMenu menu, FloorWork& work)
{
    const double start = Now();
    CapturedSelection captured;
    Capture(selection, captured);
    BuildMenu(captured, menu, work);
    return Now() - start;
}

double TimeCheapItemNaming(IShellItemArray* items, int& named)
{
    const double start = Now();
    named = NameItemsCheaply(items);
    return Now() - start;
}

double TimeModernFloor(IDataObject* selection, IShellItemArray* items, FloorMenu menu, FloorWork& work, int& named)
{
    const double start = Now();
    CapturedSelection captured;
    Capture(selection, captured);
    BuildMenu(captured, menu, work);
    named = NameItemsCheaply(items);
    return Now() - start;
}

double TimeItemArrayPaths(IShellItemArray* items, int& named)
{
    const double start = Now();
    DWORD count = 0;
    items->GetCount(&count);
    named = 0;
    for (DWORD index = 0; index < count; ++index)
    {
        ComPtr<IShellItem> item;
        CoTaskMemString path;
        // An item without a file-system path fails here and is not counted, so `named` can be
        // lower than the array's count.
        if (SUCCEEDED(items->GetItemAt(index, item.Put())) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, path.Put())))
            ++named;
    }
    return Now() - start;
}

double TimeDriveTypeQuery()
{
    const double start = Now();
    ::GetDriveTypeW(L"C:\\");
    return Now() - start;
}
