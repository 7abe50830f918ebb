#include "win/DropListPaths.h"

namespace
{
constexpr UINT kAllPaths = 0xFFFFFFFF;

// The path at `index` into `buffer`, grown when the path needs more room; the
// characters read, 0 when the path cannot be read.
UINT CopyDroppedPath(HDROP drop, UINT index, std::vector<wchar_t>& buffer)
{
    const UINT capacity = static_cast<UINT>(buffer.size());
    const UINT copied = ::DragQueryFileW(drop, index, buffer.data(), capacity);
    // Room left over means the copy was whole. Windows counts what it copied, Wine
    // the whole length: either way a copy that filled the buffer may have been cut.
    if (copied < capacity - 1)
        return copied;

    const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
    if (length < capacity)
        return length == copied ? copied : 0;
    buffer.resize(static_cast<size_t>(length) + 1);
    const UINT recopied = ::DragQueryFileW(drop, index, buffer.data(), length + 1);
    return recopied == length ? recopied : 0;
}
}

bool ReadDropListPaths(HDROP drop, std::vector<std::wstring>& paths)
{
    const UINT count = ::DragQueryFileW(drop, kAllPaths, nullptr, 0);
    if (count == 0)
        return false;

    std::vector<wchar_t> buffer(MAX_PATH);
    std::vector<std::wstring> read;
    read.reserve(count);
    for (UINT index = 0; index < count; ++index)
    {
        const UINT length = CopyDroppedPath(drop, index, buffer);
        if (length != 0)
            read.emplace_back(buffer.data(), length);
    }
    paths.swap(read);
    return true;
}
