#pragma once

#include <guiddef.h>

// The class, application and type library identities; the registry scripts and
// the type library source carry the same values, and the Windows 11 package's
// manifest the Explorer command's.
//   CLSID_LorvaneContextHandler  {D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}
//   CLSID_LorvaneExplorerCommand {49FC52D5-4D26-4AB2-A6EF-7F645EC29312}
//   LIBID_LVShellExtLib          {7A9097D8-7A61-4FDC-A74F-FDA32C77E741}
//   IID_ILorvaneContextHandler   {6BC1DA8E-DC8D-4A48-A51A-D9DC5D321ECA}
extern const CLSID CLSID_LorvaneContextHandler;
extern const CLSID CLSID_LorvaneExplorerCommand;
extern const GUID LIBID_LVShellExtLib;
extern const IID IID_ILorvaneContextHandler;

// The AppID, which only the registry scripts use, as they receive it.
inline constexpr wchar_t kAppIdString[] = L"{9920D15A-E2AD-4209-A630-6A18CC2E7987}";
