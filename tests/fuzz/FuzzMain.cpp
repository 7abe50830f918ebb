// The fuzzer: generated cases through the real DLL, loaded once, in batches that
// share a sandbox. Run by the suite as a short round of fixed seed plus the saved
// fixtures; run by `make fuzz` for as many cases or seconds as asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "CaseRun.h"
#include "FuzzCase.h"
#include "shellhost/ProcessCounters.h"
#include "shellhost/TempFolder.h"
#include "support/TestHost.h"
#include "win/ComApartment.h"
#include "win/FileBytes.h"
#include "win/Text.h"
#include "win/Win32Handles.h"

namespace
{
// The suite's round: a few hundred cases of one fixed seed.
constexpr uint64_t kRoundSeed = 1;
constexpr uint64_t kRoundCases = 300;
constexpr uint64_t kBatchCases = 250;
// A case that runs longer than this hangs: its fixture is saved and the run ends.
constexpr DWORD kHangMilliseconds = 60000;
// Committed memory that may come and go with the inputs' sizes.
constexpr long long kMemorySlack = 4 * 1024 * 1024;

struct RunOptions
{
    uint64_t seed = kRoundSeed;
    uint64_t first = 0;
    uint64_t stride = 1;
    uint64_t cases = 0;
    double seconds = 0;
    // Read by SavedFixtures.
    std::wstring fixtures = LV_FUZZ_FIXTURES;
    // Where the cases of findings are saved; only a developer copies one into the
    // fixtures, so that a run changes nothing in the source tree.
    std::wstring findings = LV_FUZZ_FINDINGS;
    bool longRun = false;
};

RunOptions g_options;

// The case in flight, for the watchdog and the crash filter.
std::atomic<const FuzzCase*> g_current{nullptr};
std::atomic<DWORD> g_caseStart{0};

std::wstring FixturePath(const FuzzCase& fuzzCase)
{
    return g_options.findings + L"\\case-" + std::to_wstring(fuzzCase.seed) + L"-" +
           std::to_wstring(fuzzCase.index) + L".fixture";
}

void SaveFixture(const FuzzCase& fuzzCase)
{
    WriteFileBytes(FixturePath(fuzzCase), FixtureBytes(fuzzCase));
    std::printf("fixture saved: %s (copy it into %s to replay it in the suite)\n",
                ToUtf8(FixturePath(fuzzCase)).c_str(), ToUtf8(g_options.fixtures).c_str());
    std::fflush(stdout);
}

// A crash in the DLL ends the process; the case that caused it is kept first.
LONG WINAPI SaveCrashingCase(EXCEPTION_POINTERS* exception)
{
    if (const FuzzCase* fuzzCase = g_current)
    {
        std::printf("FINDING: crash 0x%08lx in case seed %llu index %llu\n",
                    static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
                    static_cast<unsigned long long>(fuzzCase->seed), static_cast<unsigned long long>(fuzzCase->index));
        SaveFixture(*fuzzCase);
    }
    ::TerminateProcess(::GetCurrentProcess(), 4);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Looks at the case in flight twice a second until the stop event is set.
DWORD WINAPI Watchdog(void* stop)
{
    while (::WaitForSingleObject(stop, 500) == WAIT_TIMEOUT)
    {
        const FuzzCase* fuzzCase = g_current;
        if (fuzzCase && ::GetTickCount() - g_caseStart > kHangMilliseconds)
        {
            std::printf("FINDING: case seed %llu index %llu hangs\n", static_cast<unsigned long long>(fuzzCase->seed),
                        static_cast<unsigned long long>(fuzzCase->index));
            SaveFixture(*fuzzCase);
            ::TerminateProcess(::GetCurrentProcess(), 3);
        }
    }
    return 0;
}

struct RunTally
{
    uint64_t cases = 0;
    size_t picks = 0;
    size_t withEntries = 0;
    std::vector<std::string> findings;
};

void Report(RunTally& tally, const FuzzCase* fuzzCase, const std::vector<std::string>& findings)
{
    for (const std::string& finding : findings)
    {
        std::string text = finding;
        if (fuzzCase)
            text = "case seed " + std::to_string(fuzzCase->seed) + " index " + std::to_string(fuzzCase->index) +
                   ": " + text;
        std::printf("FINDING: %s\n", text.c_str());
        tally.findings.push_back(text);
    }
    if (fuzzCase && !findings.empty())
        SaveFixture(*fuzzCase);
    std::fflush(stdout);
}

// Handles and GDI objects at the end of a batch against its start: a batch after
// the first, which warms the process up, leaves exactly as many as it found.
void CompareHandles(const ProcessSnapshot& before, const ProcessSnapshot& after, std::vector<std::string>& findings)
{
    for (const Counter counter : {Counter::GdiObjects, Counter::Handles})
    {
        const CounterReading& start = before[counter];
        const CounterReading& end = after[counter];
        if (start.measured && end.measured && end.value > start.value)
            findings.push_back(std::string(counter == Counter::Handles ? "handles" : "GDI objects") + " grew by " +
                               std::to_string(end.value - start.value) + " over a batch");
    }
}

// Committed memory rises and falls by megabytes with the inputs' sizes as the heap
// keeps and returns blocks; a leak instead stays up. It shows as batches that end,
// one after the other, well above the lowest level the run has seen.
class MemoryTrend
{
public:
    void Add(const CounterReading& reading, std::vector<std::string>& findings)
    {
        if (!reading.measured)
            return;
        if (lowest_ < 0 || reading.value < lowest_)
            lowest_ = reading.value;
        above_ = reading.value - lowest_ > kMemorySlack ? above_ + 1 : 0;
        if (above_ == kBatchesAbove)
            findings.push_back("private bytes stayed " + std::to_string(reading.value - lowest_) +
                               " above their lowest for " + std::to_string(kBatchesAbove) + " batches");
    }

private:
    static constexpr int kBatchesAbove = 3;
    long long lowest_ = -1;
    int above_ = 0;
};

// Runs cases in batches until the generator's count, the time or the list runs out.
template <class NextCase>
RunTally RunBatches(NextCase nextCase)
{
    RunTally tally;
    const ProcessCounters counters;
    for (const Counter counter : {Counter::GdiObjects, Counter::Handles, Counter::PrivateBytes})
        std::printf("counter: %s\n", counters.Source(counter).c_str());
    const KernelHandle stopWatchdog(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const KernelHandle watchdog(::CreateThread(nullptr, 0, Watchdog, stopWatchdog.Get(), 0, nullptr));
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = ::SetUnhandledExceptionFilter(SaveCrashingCase);
    MemoryTrend memory;
    FuzzCase fuzzCase;
    bool more = true;
    for (int batch = 0; more; ++batch)
    {
        std::vector<std::string> batchFindings;
        const ProcessSnapshot before = counters.Take();
        size_t picks = 0;
        size_t withEntries = 0;
        {
            FuzzWorld world;
            for (uint64_t inBatch = 0; inBatch < kBatchCases && (more = nextCase(fuzzCase)); ++inBatch)
            {
                g_caseStart = ::GetTickCount();
                g_current = &fuzzCase;
                const std::vector<std::string> findings = world.Run(fuzzCase);
                g_current = nullptr;
                Report(tally, &fuzzCase, findings);
                ++tally.cases;
            }
            batchFindings = world.SettlePicks();
            picks = world.Picks();
            withEntries = world.WithEntries();
        }
        tally.picks += picks;
        tally.withEntries += withEntries;
        const ProcessSnapshot after = counters.Take();
        std::printf("batch %d: %llu cases; GDI objects %lld, handles %lld, private bytes %lld\n", batch,
                    static_cast<unsigned long long>(tally.cases), after[Counter::GdiObjects].value,
                    after[Counter::Handles].value, after[Counter::PrivateBytes].value);
        if (batch > 0)
        {
            CompareHandles(before, after, batchFindings);
            memory.Add(after[Counter::PrivateBytes], batchFindings);
        }
        Report(tally, nullptr, batchFindings);
    }
    ::SetUnhandledExceptionFilter(previous);
    ::SetEvent(stopWatchdog.Get());
    ::WaitForSingleObject(watchdog.Get(), INFINITE);
    return tally;
}

void PrintTally(const RunTally& tally, double seconds)
{
    std::printf("fuzz: %u-bit seed %llu cases %llu with-entries %zu picks %zu seconds %.1f findings %zu\n",
                static_cast<unsigned>(sizeof(void*) * 8), static_cast<unsigned long long>(g_options.seed),
                static_cast<unsigned long long>(tally.cases), tally.withEntries, tally.picks, seconds,
                tally.findings.size());
    std::fflush(stdout);
}

double SecondsSince(ULONGLONG start)
{
    return static_cast<double>(::GetTickCount64() - start) / 1000.0;
}
}

TEST(Fuzz, FixedSeedRound)
{
    const ULONGLONG start = ::GetTickCount64();
    uint64_t index = 0;
    const RunTally tally = RunBatches([&](FuzzCase& next) {
        if (index == kRoundCases)
            return false;
        next = GenerateCase(kRoundSeed, index++);
        return true;
    });
    PrintTally(tally, SecondsSince(start));
    EXPECT_EQ(kRoundCases, tally.cases);
    EXPECT_GT(tally.picks, 0u);
    EXPECT_TRUE(tally.findings.empty());
}

// Every input that once broke an invariant is run again as it was saved.
TEST(Fuzz, SavedFixtures)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((g_options.fixtures + L"\\*.fixture").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search) << "no fixtures in " << ToUtf8(g_options.fixtures);
    do
        files.push_back(g_options.fixtures + L"\\" + found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);

    size_t next = 0;
    const RunTally tally = RunBatches([&](FuzzCase& fuzzCase) {
        while (next < files.size())
        {
            const std::wstring& file = files[next++];
            if (ParseFixture(ReadFileBytes(file), fuzzCase))
                return true;
            ADD_FAILURE() << "not a fixture: " << ToUtf8(file);
        }
        return false;
    });
    EXPECT_EQ(files.size(), tally.cases);
    EXPECT_TRUE(tally.findings.empty());
}

// A case that found something is saved below the build folder, where it can be
// replayed, and the fixtures of the source tree stay as they are.
TEST(Fuzz, FindingsAreSavedOutsideTheFixtures)
{
    const FuzzCase finding = GenerateCase(kRoundSeed, kRoundCases);
    const std::vector<std::wstring> fixtures = FolderContents(g_options.fixtures);
    SaveFixture(finding);
    const std::wstring saved = FixturePath(finding);
    FuzzCase replayed;
    EXPECT_TRUE(ParseFixture(ReadFileBytes(saved), replayed)) << ToUtf8(saved);
    EXPECT_EQ(FixtureBytes(finding), FixtureBytes(replayed));
    EXPECT_EQ(fixtures, FolderContents(g_options.fixtures));
    ::DeleteFileW(saved.c_str());
}

// `make fuzz`: cases first, first + stride, ... of the seed, until the count or the
// time is reached.
TEST(Fuzz, LongRun)
{
    const ULONGLONG start = ::GetTickCount64();
    uint64_t made = 0;
    const RunTally tally = RunBatches([&](FuzzCase& next) {
        if ((g_options.cases && made == g_options.cases) ||
            (g_options.seconds > 0 && SecondsSince(start) >= g_options.seconds))
            return false;
        next = GenerateCase(g_options.seed, g_options.first + made++ * g_options.stride);
        return true;
    });
    PrintTally(tally, SecondsSince(start));
    EXPECT_TRUE(tally.findings.empty());
}

namespace
{
bool ParseOptions(int argc, wchar_t** argv)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        if (name == L"--seed")
            g_options.seed = std::wcstoull(value, nullptr, 10);
        else if (name == L"--first")
            g_options.first = std::wcstoull(value, nullptr, 10);
        else if (name == L"--stride")
            g_options.stride = std::wcstoull(value, nullptr, 10);
        else if (name == L"--cases")
            g_options.cases = std::wcstoull(value, nullptr, 10);
        else if (name == L"--seconds")
            g_options.seconds = std::wcstod(value, nullptr);
        else if (name == L"--fixtures")
            g_options.fixtures = value;
        else
            return false;
        g_options.longRun = true;
    }
    return argc % 2 == 1;
}
}

int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!ParseOptions(argc, argv) || g_options.stride == 0)
    {
        std::fprintf(stderr, "usage: fuzz_tests [--seed N] [--first N] [--stride N] [--cases N] [--seconds S] "
                             "[--fixtures FOLDER]\n");
        return 2;
    }
    PrepareTestHost();
    if (::testing::GTEST_FLAG(filter) == "*")
        ::testing::GTEST_FLAG(filter) = g_options.longRun ? "Fuzz.LongRun" : "-Fuzz.LongRun";
    const ComApartment apartment(ComApartment::Kind::Ole);
    if (FAILED(apartment.Result()))
        return 2;
    return RUN_ALL_TESTS();
}
