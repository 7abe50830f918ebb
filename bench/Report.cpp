/*
 * Formats the benchmark's results as Markdown tables on standard output and collects the steps
 * that failed. Problem adds to one list shared by the whole run, and PrintProblems prints it and
 * tells whether it held anything, so it belongs after the last step that can report. The small
 * formatters turn numbers into cell text, while goals are judged on the unrounded values.
 */
#include "Report.h"

#include <cstdio>

namespace
{
// Steps that did not do what they should; the figures mean nothing then.
std::vector<std::string> problems;
}

void Problem(const char* step, HRESULT result)
{
    char text[160];
    // The cast matches %lX, as HRESULT is signed: E_FAIL prints as 0x80004005. A step name too
    // long for the buffer is cut, not overrun.
    std::snprintf(text, sizeof(text), "%s: result 0x%08lX", step, static_cast<unsigned long>(result));
    problems.push_back(text);
}

bool PrintProblems()
{
    for (const std::string& problem : problems)
        std::printf("problem: %s\n", problem.c_str());
    // The list is not emptied, so a second call would print the same problems again.
    return !problems.empty();
}

std::string Milliseconds(double seconds)
{
    char text[32];
    const double ms = seconds * 1000;
    // Fewer decimals as the value grows: 0.25 s gives "250 ms", 0.0123 s "12.3 ms", 0.0004 s
    // "0.400 ms". The limits are tested before rounding, so 0.009996 s gives "10.00 ms".
    std::snprintf(text, sizeof(text), ms >= 100 ? "%.0f ms" : ms >= 10 ? "%.1f ms" : ms >= 1 ? "%.2f ms" : "%.3f ms",
                  ms);
    return text;
}

std::string Ratio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f×", ratio);
    return text;
}

std::string Grouped(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so a comma already inserted does not shift the places still to come.
    // For 1234567 it inserts at 4, then at 1, giving "1,234,567"; `at > 0` keeps 100 from getting
    // a leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

void PrintHeader(const Plan& plan)
{
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    std::printf("LVShellExt.dll right-click benchmark%s, %04u-%02u-%02u %02u:%02u UTC, %lu logical processors\n",
                plan.smoke ? " (smoke run: sizes and run counts too small for the figures to mean anything)" : "",
                now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                static_cast<unsigned long>(system.dwNumberOfProcessors));
    std::printf("Each figure: the minimum and the median of %d runs after %d warm-up runs, in rounds with its "
                "floor in the same process, the order rotating from round to round.\n\n",
                plan.counts.runs, plan.counts.warmups);
}

namespace
{
std::string Goal(double ratio, double goal)
{
    // Compares the ratio itself, not its printed form: 1.104 against a goal of 1.10 shows as
    // "1.10×" and is still missed.
    return "≤ " + Ratio(goal) + (ratio <= goal ? ", met" : ", missed");
}

std::string Times(const Spread& spread)
{
    return Milliseconds(spread.minimum) + " / " + Milliseconds(spread.median);
}
}

void PrintRows(const std::vector<Row>& rows)
{
    std::printf("| ratio of medians | of minimums | goal | figure | workload | min / median | beside | min / median "
                "|\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows)
    {
        const double ratio = row.times.Ratio();
        // A row whose goal is 0 must bring a `noGoal` text, because it is turned into a string
        // here; a row with a goal may leave it null.
        const std::string goal = row.goal > 0 ? Goal(ratio, row.goal) : row.noGoal;
        // The temporary strings behind the c_str() calls live until printf returns, so they need
        // no names.
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", Ratio(ratio).c_str(),
                    Ratio(row.times.MinimumRatio()).c_str(), goal.c_str(), row.figure.c_str(), row.workload.c_str(),
                    Times(row.times.workload).c_str(), row.floor.c_str(), Times(row.times.floor).c_str());
    }
}

void PrintSizes(const std::vector<SizedResult>& results)
{
    std::printf("\nRight-click, large, by size (QueryContextMenu beside its floor; work per entry × file falls or "
                "stays level when the time grows at most linearly):\n\n");
    std::printf("| entries | files | min / median | floor min / median | ratio of medians | of minimums | goal | "
                "per entry × file |\n|---|---|---|---|---|---|---|---|\n");
    for (const SizedResult& result : results)
    {
        char perPair[32];
        // The product is formed in double and cannot overflow an int. A median of 0.5 s for 1,000
        // entries and 10,000 files gives 50.0 ns.
        std::snprintf(perPair, sizeof(perPair), "%.1f ns",
                      result.times.workload.median * 1e9 / (double(result.size.entries) * result.size.files));
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", Grouped(result.size.entries).c_str(),
                    Grouped(result.size.files).c_str(), Times(result.times.workload).c_str(),
                    Times(result.times.floor).c_str(), Ratio(result.times.Ratio()).c_str(),
                    Ratio(result.times.MinimumRatio()).c_str(), Goal(result.times.Ratio(), kClassicGoal).c_str(),
                    perPair);
    }
}

void PrintSoak(const Plan& plan, const SoakResult& soak, const ProcessCounters& counters)
{
    std::printf("\nSoak: %s cycles of %s; %s cycles of warm-up before the first reading; %s per cycle.\n\n",
                Grouped(plan.soakCycles).c_str(), soak.cycle, Grouped(plan.soakWarmups).c_str(),
                Milliseconds(soak.secondsPerCycle).c_str());
    std::printf("| counter | change | goal | before | after | read with |\n|---|---|---|---|---|---|\n");
    // `allowed` decides the verdict and `goal` is only its printed form, so the two have to be
    // changed together.
    const struct
    {
        Counter counter;
        const char* name;
        long long allowed;
        const char* goal;
    } rows[] = {
        {Counter::GdiObjects, "GDI objects", 0, "+0"},
        {Counter::Handles, "handles", 0, "+0"},
        {Counter::PrivateBytes, "private bytes", 0, "+0"},
    };
    for (const auto& row : rows)
    {
        const CounterReading& first = soak.before[row.counter];
        const CounterReading& last = soak.after[row.counter];
        // A change needs both readings; if either is missing, the row says so and gives no
        // verdict.
        if (first.measured && last.measured)
        {
            const long long change = last.value - first.value;
            // Grouped writes the minus itself, so only the plus is added here, and no change shows
            // as "+0". A fall counts as met: -3 is below the allowed 0.
            std::printf("| %s | %s%s | %s, %s | %s | %s | %s |\n", row.name, change >= 0 ? "+" : "",
                        Grouped(change).c_str(), row.goal, change <= row.allowed ? "met" : "missed",
                        Grouped(first.value).c_str(), Grouped(last.value).c_str(),
                        counters.Source(row.counter).c_str());
        }
        else
        {
            std::printf("| %s | not measured | %s | | | %s |\n", row.name, row.goal,
                        counters.Source(row.counter).c_str());
        }
    }
    // S_FALSE means the DLL is still in use yet is a success code, so the goal is tested against
    // S_OK itself.
    std::printf("| DllCanUnloadNow at the end | %s | S_OK, %s | | | the DLL's export |\n",
                soak.unload == S_OK ? "S_OK" : soak.unload == S_FALSE ? "S_FALSE" : "failed",
                soak.unload == S_OK ? "met" : "missed");
}
