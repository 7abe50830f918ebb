#include "commands/InstallLocation.h"
#include "commands/MainApplication.h"
#include "handler/ContextHandler.h"

bool CLorvaneContextHandler::LocateApplication()
{
    return LocateInstalledFile(kMainApplicationFile, applicationPath);
}
