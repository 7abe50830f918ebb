#pragma once

#include "BenchWorld.h"
#include "Plan.h"
#include "Report.h"
#include "shellhost/ProcessCounters.h"
#include "shellhost/ServerDll.h"

// Many right-clicks in a row on the typical definition file and selection, as the
// shell runs them, with the process counters read after the warm-up and at the end:
// the classic one, and Windows 11's.
SoakResult RunSoak(const Plan& plan, const ServerDll& server, BenchWorld& world, const ProcessCounters& counters);
SoakResult RunModernSoak(const Plan& plan, const ServerDll& server, BenchWorld& world,
                         const ProcessCounters& counters);
