#include "windows11/SubCommandEnumerator.h"

#include <utility>

#include "ComObject.h"
#include "win/ComBoundary.h"
#include "windows11/SubCommand.h"

const QITAB* CSubCommandEnumerator::InterfaceMap() noexcept
{
    static const QITAB map[] = {
        QITABENT(CSubCommandEnumerator, IEnumExplorerCommand),
        {},
    };
    return map;
}

CSubCommandEnumerator::CSubCommandEnumerator(std::shared_ptr<const Windows11Menu> menu, ComPtr<IObjectWithSite> root,
                                             size_t position) noexcept
    : menu_(std::move(menu)), root_(std::move(root)), position_(position)
{
}

// Fewer items than asked for, past the end, is S_FALSE with the count that came. A
// sub-command that cannot be made hands out none: those made are released again.
STDMETHODIMP CSubCommandEnumerator::Next(ULONG celt, IExplorerCommand** pUICommand, ULONG* pceltFetched)
{
    return GuardedCall([&]() -> HRESULT {
        if (pceltFetched)
            *pceltFetched = 0;
        if (!pUICommand || (!pceltFetched && celt != 1))
            return E_POINTER;

        ULONG fetched = 0;
        for (; fetched < celt && position_ + fetched < menu_->items.Count(); ++fetched)
        {
            void** slot = reinterpret_cast<void**>(&pUICommand[fetched]);
            const HRESULT hr =
                CComInstance<CLorvaneSubCommand>::Create(IID_IExplorerCommand, slot, menu_, position_ + fetched, root_);
            if (FAILED(hr))
            {
                for (ULONG made = 0; made < fetched; ++made)
                {
                    pUICommand[made]->Release();
                    pUICommand[made] = nullptr;
                }
                return hr;
            }
        }
        position_ += fetched;
        if (pceltFetched)
            *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    });
}

STDMETHODIMP CSubCommandEnumerator::Skip(ULONG celt)
{
    const size_t remaining = menu_->items.Count() - position_;
    if (celt > remaining)
    {
        position_ = menu_->items.Count();
        return S_FALSE;
    }
    position_ += celt;
    return S_OK;
}

STDMETHODIMP CSubCommandEnumerator::Reset()
{
    position_ = 0;
    return S_OK;
}

STDMETHODIMP CSubCommandEnumerator::Clone(IEnumExplorerCommand** ppenum)
{
    return CComInstance<CSubCommandEnumerator>::Create(IID_IEnumExplorerCommand, reinterpret_cast<void**>(ppenum),
                                                       menu_, root_, position_);
}
