#pragma once

// What every test program sets up before its cases run, right after GoogleTest has
// read its flags: a crash ends the program at once with its fault's code rather than
// waiting on the system's error box; a message box nobody closes is closed and fails
// the case that left it open; and each case fails when it leaves a heap of the
// process corrupt.
void PrepareTestHost();
