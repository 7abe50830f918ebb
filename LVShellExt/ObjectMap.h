#pragma once

#include <unknwn.h>

#include "ClassFactory.h"

// One creatable class of the server.
struct ObjectMapEntry
{
    const CLSID* clsid;
    // The REGISTRY resource that writes and removes the class's entries.
    UINT registryScript;
    InstanceCreator createInstance;
    // The class object, made on first request and kept until the DLL unloads.
    IUnknown* volatile cachedClassObject;
};

// The entries of the server, closed by one whose clsid is null.
ObjectMapEntry* ObjectMap() noexcept;

// The class object of a CLSID, as DllGetClassObject answers.
HRESULT GetClassObjectFromMap(REFCLSID clsid, REFIID iid, void** result) noexcept;

// Releases the cached class objects; called when the DLL unloads.
void ReleaseCachedClassObjects() noexcept;
