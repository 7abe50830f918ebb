#include "win/ItemArrayPaths.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <string_view>
#include <unordered_map>

#include "win/ComPtr.h"
#include "win/Win32Handles.h"

namespace
{
using ItemPath = std::optional<std::wstring>;

// The bytes of an id list before its last item: what tells two items' parents apart.
std::string_view ParentBytes(PCIDLIST_ABSOLUTE id) noexcept
{
    const auto* start = reinterpret_cast<const char*>(id);
    const auto* last = reinterpret_cast<const char*>(::ILFindLastID(id));
    return std::string_view(start, static_cast<size_t>(last - start));
}

ItemPath NameByItem(IShellItem* item)
{
    // Owned only once the call succeeded: Wine's shell leaves text it has already
    // freed in the result of a failed one (This PC's).
    PWSTR text = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)))
        return std::nullopt;
    const CoTaskMemString path(text);
    if (!path)
        return std::nullopt;
    return std::wstring(path.Get());
}

ItemPath NameInFolder(IShellFolder* folder, PCUITEMID_CHILD child)
{
    SFGAOF attributes = SFGAO_FILESYSTEM;
    if (FAILED(folder->GetAttributesOf(1, &child, &attributes)) || !(attributes & SFGAO_FILESYSTEM))
        return std::nullopt;
    STRRET name;
    if (FAILED(folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &name)))
        return std::nullopt;
    CoTaskMemString path;
    if (FAILED(::StrRetToStrW(&name, child, path.Put())) || !path)
        return std::nullopt;
    return std::wstring(path.Get());
}

// The parents bound so far, each once, whether or not it bound.
class ParentFolders
{
public:
    // The bound parent of the item `id` names; null when it does not bind. The id
    // must live as long as this object when its parent is new: the key views it.
    IShellFolder* Of(PCIDLIST_ABSOLUTE id)
    {
        const std::string_view key = ParentBytes(id);
        const auto known = folders_.find(key);
        if (known != folders_.end())
            return known->second.Get();

        ComPtr<IShellFolder> folder;
        PCUITEMID_CHILD child = nullptr;
        if (FAILED(::SHBindToParent(id, IID_IShellFolder, folder.PutVoid(), &child)))
            folder.Reset();
        return folders_.emplace(key, std::move(folder)).first->second.Get();
    }

private:
    std::unordered_map<std::string_view, ComPtr<IShellFolder>> folders_;
};
}

HRESULT ReadItemArrayPaths(IShellItemArray* items, std::vector<ItemPath>& paths)
{
    if (!items)
        return E_INVALIDARG;
    DWORD count = 0;
    const HRESULT counted = items->GetCount(&count);
    if (FAILED(counted))
        return counted;

    // The id lists stay until the end: the parents' keys view their bytes.
    std::vector<ItemIdList> ids;
    ids.reserve(count);
    ParentFolders parents;
    std::vector<ItemPath> named;
    named.reserve(count);
    for (DWORD index = 0; index < count; ++index)
    {
        ComPtr<IShellItem> item;
        if (FAILED(items->GetItemAt(index, item.Put())) || !item)
        {
            named.emplace_back();
            continue;
        }

        ItemIdList id;
        IShellFolder* parent = nullptr;
        if (SUCCEEDED(::SHGetIDListFromObject(item.Get(), id.Put())) && id && !ILIsEmpty(id.Get()))
        {
            ids.push_back(std::move(id));
            parent = parents.Of(ids.back().Get());
        }
        named.push_back(parent ? NameInFolder(parent, ::ILFindLastID(ids.back().Get())) : NameByItem(item.Get()));
    }
    paths.swap(named);
    return S_OK;
}
