#pragma once

// Handles this process holds open, counted in the system's handle list (Wine's
// GetProcessHandleCount always says 0); -1 when the host cannot list them.
long long ListedHandles();
