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

MessageBoxWatcher::MessageBoxWatcher(DWORD patience) : patience_(patience), thread_([this] { Watch(); }) {}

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

std::vector<SeenMessageBox> MessageBoxWatcher::TakeSeen()
{
    CriticalSectionLock lock(seenLock_);
    return std::exchange(seen_, {});
}

void MessageBoxWatcher::Watch()
{
    // A box still open: when it was first seen, whether it was recorded, and when OK
    // was last posted to it.
    struct OpenBox
    {
        DWORD firstSeen;
        bool recorded;
        DWORD okPosted;
    };
    std::map<HWND, OpenBox> open;
    while (!stop_)
    {
        const DWORD now = ::GetTickCount();
        std::map<HWND, OpenBox> stillOpen;
        for (HWND box : OpenBoxes())
        {
            const auto known = open.find(box);
            OpenBox& state =
                stillOpen.emplace(box, known != open.end() ? known->second : OpenBox{now, false, 0}).first->second;
            if (now - state.firstSeen < patience_)
                continue;
            if (!state.recorded)
            {
                SeenMessageBox seen = Read(box);
                CriticalSectionLock lock(seenLock_);
                seen_.push_back(std::move(seen));
                state.recorded = true;
            }
            else if (now - state.okPosted < kRepostMilliseconds)
            {
                continue;
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            state.okPosted = now;
        }
        open.swap(stillOpen);
        ::Sleep(kPollMilliseconds);
    }
}
