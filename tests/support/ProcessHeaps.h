#pragma once

// Every heap of the process, not only its default one: OLE Automation's strings come
// from the process heap, operator new from the C runtime's own.

// The blocks in use in all of them; -1 where a heap cannot be walked.
long long BusyHeapBlocks();

// True when HeapValidate finds each of them sound.
bool HeapsValid();
