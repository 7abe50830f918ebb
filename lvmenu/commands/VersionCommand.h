#pragma once

// `lvmenu --version`: lvmenu's version and architecture, and those of the DLL that
// activating the handler would load.
int RunVersionCommand();
