#include "win/ComError.h"

void ThrowComError(HRESULT result, IUnknown* object, REFIID iid)
{
    ComPtr<IErrorInfo> errorInfo;
    if (object)
    {
        ComPtr<ISupportErrorInfo> support;
        if (SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, support.PutVoid())) &&
            support->InterfaceSupportsErrorInfo(iid) == S_OK)
        {
            if (::GetErrorInfo(0, errorInfo.Put()) != S_OK)
                errorInfo.Reset();
        }
    }
    throw ComError(result, std::move(errorInfo));
}
