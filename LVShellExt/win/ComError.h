#pragma once

#include <oaidl.h>

#include "win/ComPtr.h"

// The exception a failing COM call becomes inside definition loading: the failing
// HRESULT, and the error object the callee left behind when it offered one.
class ComError
{
public:
    explicit ComError(HRESULT result, ComPtr<IErrorInfo> errorInfo = nullptr) noexcept
        : result_(result), errorInfo_(std::move(errorInfo))
    {
    }

    HRESULT Error() const noexcept { return result_; }
    IErrorInfo* ErrorInfo() const noexcept { return errorInfo_.Get(); }

private:
    HRESULT result_;
    ComPtr<IErrorInfo> errorInfo_;
};

// Raises ComError for a failed result. When the object answers ISupportErrorInfo
// for the interface that failed, the thread's error object goes with it.
[[noreturn]] void ThrowComError(HRESULT result, IUnknown* object = nullptr, REFIID iid = IID_NULL);

inline void ThrowIfFailed(HRESULT result, IUnknown* object = nullptr, REFIID iid = IID_NULL)
{
    if (FAILED(result))
        ThrowComError(result, object, iid);
}
