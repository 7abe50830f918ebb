#include "win/ComError.h"

void ThrowComError(HRESULT result, IUnknown* object, REFIID iid)
{
    ComPtr<IErrorInfo> errorInfo;
    if (object)
    {
        const ComPtr<ISupportErrorInfo> support = ComPtr<IUnknown>(object).Query<ISupportErrorInfo>();
        if (support && support->InterfaceSupportsErrorInfo(iid) == S_OK)
        {
            if (::GetErrorInfo(0, errorInfo.Put()) != S_OK)
                errorInfo.Reset();
        }
    }
    throw ComError(result, std::move(errorInfo));
}
