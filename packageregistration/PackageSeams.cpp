/*
 * Supplies the fixed wait limit and the Runtime library's name.
 */
#include "PackageSeams.h"

DWORD DeploymentWaitLimit()
{
    return kDeploymentWaitLimit;
}

const wchar_t* RuntimeLibrary()
{
    return kRuntimeLibrary;
}
