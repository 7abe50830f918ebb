#pragma once

// Handles this process holds open, counted in the system's handle list (Wine's
// GetProcessHandleCount always says 0); -1 when the host cannot list them.
long long ListedHandles();

// Live GDI objects of this process, found by probing: Wine accepts a GDI handle by
// its table index alone, so every live object answers one of the 16-bit values.
long long ProbedGdiObjects();
