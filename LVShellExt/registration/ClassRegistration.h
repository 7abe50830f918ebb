#pragma once

#include <windows.h>

// Writes (true) or removes (false) the class entries of the context-menu handler.
HRESULT UpdateHandlerRegistry(bool registering);
