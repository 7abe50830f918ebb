#pragma once

// The product's version, kept here alone: the DLL's VERSIONINFO and the installer
// packages (packaging/msi) both take it from these three numbers.
#define LV_VERSION_MAJOR 2
#define LV_VERSION_MINOR 1
#define LV_VERSION_PATCH 0

// "2.1.0.0", as VERSIONINFO's string table spells the version.
#define LV_VERSION_STRING_(number) #number
#define LV_VERSION_STRING(number) LV_VERSION_STRING_(number)
#define LV_VERSION_TEXT \
    LV_VERSION_STRING(LV_VERSION_MAJOR) "." LV_VERSION_STRING(LV_VERSION_MINOR) "." \
        LV_VERSION_STRING(LV_VERSION_PATCH) ".0"
