#include "commands/InstallLocation.h"
#include "handler/ContextHandler.h"

bool CLorvaneContextHandler::LocateApplication()
{
    return LocateInstalledFile(L"Lorvane.exe", applicationPath);
}
