#pragma once

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstddef>
#include <memory>

#include "win/ComPtr.h"
#include "windows11/Windows11Menu.h"

// The root's sub-commands, one new object for each item handed out. The root comes
// along, so that a sub-command without a site of its own can use the root's.
class CSubCommandEnumerator : public IEnumExplorerCommand
{
public:
    static const QITAB* InterfaceMap() noexcept;

    // IEnumExplorerCommand
    STDMETHODIMP Next(ULONG celt, IExplorerCommand** pUICommand, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG celt) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumExplorerCommand** ppenum) override;

protected:
    CSubCommandEnumerator(std::shared_ptr<const Windows11Menu> menu, ComPtr<IObjectWithSite> root,
                          size_t position) noexcept;
    ~CSubCommandEnumerator() = default;

private:
    std::shared_ptr<const Windows11Menu> menu_;
    ComPtr<IObjectWithSite> root_;
    // The item the next Next hands out first.
    size_t position_;
};
