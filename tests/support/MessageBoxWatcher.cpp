#include "support/MessageBoxWatcher.h"

#include <map>
#include <utility>

namespace
{
// The static control that holds a message box's text, on Windows and on Wine.
constexpr int kMessageTextId = 0xFFFF;
constexpr DWORD kPollMilliseconds = 20;
// A box still open this long after OK was posted gets OK again.
constexpr DWORD kRepostMilliseconds = 500;
// A box that a watcher would have closed long ago.
constexpr DWORD kStrayMilliseconds = 10000;
constexpr DWORD kStrayPollMilliseconds = 250;

struct SearchState
{
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM parameter)
{
    auto& state = *reinterpret_cast<SearchState*>(parameter);
    wchar_t className[16] = {};
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == state.processId && ::GetClassNameW(window, className, 16) && lstrcmpW(className, L"#32770") == 0 &&
        ::IsWindowVisible(window))
        state.found.push_back(window);
    return TRUE;
}

std::wstring WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(length + 1, L'\0');
    text.resize(::GetWindowTextW(window, &text[0], length + 1));
    return text;
}

std::wstring MessageText(HWND box)
{
    HWND control = ::GetDlgItem(box, kMessageTextId);
    if (!control)
        return {};
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(length + 1, L'\0');
    text.resize(::GetDlgItemTextW(box, kMessageTextId, &text[0], length + 1));
    return text;
}

struct IconSearch
{
    HICON shown = nullptr;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM parameter)
{
    wchar_t className[16] = {};
    if (!::GetClassNameW(child, className, 16) || lstrcmpiW(className, L"Static") != 0)
        return TRUE;
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        return TRUE;
    reinterpret_cast<IconSearch*>(parameter)->shown =
        reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
    return FALSE;
}

// System icons are shared, so the box shows the very handle LoadIconW gives here.
UINT IconStyle(HWND box)
{
    IconSearch search;
    ::EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&search));
    if (!search.shown)
        return 0;
    const struct
    {
        const wchar_t* icon;
        UINT style;
    } icons[] = {
        {IDI_ERROR, MB_ICONERROR},
        {IDI_INFORMATION, MB_ICONINFORMATION},
        {IDI_WARNING, MB_ICONWARNING},
        {IDI_QUESTION, MB_ICONQUESTION},
    };
    for (const auto& candidate : icons)
        if (::LoadIconW(nullptr, candidate.icon) == search.shown)
            return candidate.style;
    return 0;
}

bool HasButton(HWND box, int id)
{
    HWND button = ::GetDlgItem(box, id);
    return button && ::IsWindowVisible(button);
}

SeenMessageBox Read(HWND box)
{
    SeenMessageBox seen;
    seen.caption = WindowText(box);
    seen.text = MessageText(box);
    seen.owner = ::GetWindow(box, GW_OWNER);
    seen.icon = IconStyle(box);
    seen.hasOkButton = HasButton(box, IDOK);
    seen.hasCancelButton = HasButton(box, IDCANCEL);
    return seen;
}

std::vector<HWND> OpenBoxes()
{
    SearchState state{::GetCurrentProcessId(), {}};
    ::EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&state));
    return state.found;
}
}

MessageBoxWatcher::MessageBoxWatcher() : thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher()
{
    Stop();
}

std::vector<SeenMessageBox> MessageBoxWatcher::Stop()
{
    stop_ = true;
    thread_.Join();
    CriticalSectionLock lock(seenLock_);
    return seen_;
}

void MessageBoxWatcher::Watch()
{
    // Boxes seen and still open, with the time OK was last posted to them.
    std::map<HWND, DWORD> open;
    while (!stop_)
    {
        const DWORD now = ::GetTickCount();
        std::map<HWND, DWORD> stillOpen;
        for (HWND box : OpenBoxes())
        {
            auto known = open.find(box);
            if (known == open.end())
            {
                SeenMessageBox seen = Read(box);
                CriticalSectionLock lock(seenLock_);
                seen_.push_back(std::move(seen));
            }
            else if (now - known->second < kRepostMilliseconds)
            {
                stillOpen.emplace(box, known->second);
                continue;
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            stillOpen.emplace(box, now);
        }
        open.swap(stillOpen);
        ::Sleep(kPollMilliseconds);
    }
}

StrayBoxGuard::StrayBoxGuard() : thread_([this] { Guard(); }) {}

StrayBoxGuard::~StrayBoxGuard()
{
    stop_ = true;
    thread_.Join();
}

std::vector<SeenMessageBox> StrayBoxGuard::TakeClosed()
{
    CriticalSectionLock lock(closedLock_);
    return std::exchange(closed_, {});
}

void StrayBoxGuard::Guard()
{
    // Boxes open, with the time each was first seen.
    std::map<HWND, DWORD> open;
    while (!stop_)
    {
        const DWORD now = ::GetTickCount();
        std::map<HWND, DWORD> stillOpen;
        for (HWND box : OpenBoxes())
        {
            const auto known = open.find(box);
            const DWORD since = known == open.end() ? now : known->second;
            if (now - since < kStrayMilliseconds)
            {
                stillOpen.emplace(box, since);
                continue;
            }
            SeenMessageBox seen = Read(box);
            {
                CriticalSectionLock lock(closedLock_);
                closed_.push_back(std::move(seen));
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Seen afresh if it stays: OK again after as long once more.
            stillOpen.emplace(box, now);
        }
        open.swap(stillOpen);
        ::Sleep(kStrayPollMilliseconds);
    }
}
