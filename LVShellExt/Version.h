#pragma once

// The product's version and names, kept here alone: the VERSIONINFO of the DLL and of
// lvmenu, the names the code uses and the installer packages (packaging/) all take
// them from here.
#define LV_VERSION_MAJOR 2
#define LV_VERSION_MINOR 1
#define LV_VERSION_PATCH 0

// The maker, the main product the shell extension belongs to, the shell extension's
// own name (its packages' too) and the notice of both.
#define LV_COMPANY_NAME "Kestrane Software"
#define LV_PRODUCT_NAME "Lorvane"
#define LV_TITLE "Lorvane Dynamic Shell Menu"
#define LV_COPYRIGHT "Copyright (C) Kestrane Software. All rights reserved."

// "2.1.0.0", as VERSIONINFO's string table spells the version.
#define LV_VERSION_STRING_(number) #number
#define LV_VERSION_STRING(number) LV_VERSION_STRING_(number)
#define LV_VERSION_TEXT \
    LV_VERSION_STRING(LV_VERSION_MAJOR) "." LV_VERSION_STRING(LV_VERSION_MINOR) "." \
        LV_VERSION_STRING(LV_VERSION_PATCH) ".0"
