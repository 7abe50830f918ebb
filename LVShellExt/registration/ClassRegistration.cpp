#include "registration/ClassRegistration.h"

#include "registration/ModuleScript.h"
#include "resource.h"

HRESULT UpdateHandlerRegistry(bool registering)
{
    return RunModuleScript(IDR_CLASS_SCRIPT, registering ? ScriptMode::Register : ScriptMode::Unregister);
}
