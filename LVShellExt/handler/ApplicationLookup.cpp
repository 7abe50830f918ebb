#include "commands/InstallLocation.h"
#include "commands/ProductNames.h"
#include "handler/ContextHandler.h"

bool CLorvaneContextHandler::LocateApplication()
{
    return LookUpInstalledFile(kApplicationFile, applicationPath) == InstallLookup::Found;
}
