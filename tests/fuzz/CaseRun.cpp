#include "CaseRun.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Guids.h"
#include "commands/MainApplication.h"
#include "shellhost/ContextMenuHost.h"
#include "shellhost/DataObjects.h"
#include "shellhost/TempFolder.h"
#include "support/Server.h"
#include "win/Text.h"

namespace
{
// Fills a help buffer before the call; a byte that still has this value afterwards counts as not
// written.
constexpr char kUntouched = '\xCC';
// Room past the caller's buffer that must stay as it was.
constexpr size_t kGuardBytes = 16;
// More than any help line the grammar writes, and than any cut buffer tried.
constexpr UINT kFullHelp = 1 << 17;
// The longest CheckPick waits for a new request. A pick that returns S_OK but starts nothing costs
// all of it.
constexpr DWORD kRequestWaitMilliseconds = 8000;
constexpr wchar_t kMenuEditorText[] = L"Menu Editor...";
constexpr wchar_t kAboutText[] = L"About...";
// The quotes are part of the pieces: kScriptStart opens one that kArgumentsSwitch closes, and
// kFileListSwitch opens one that kListEnd closes.
constexpr wchar_t kFileListSwitch[] = L" /fileList \"";
constexpr wchar_t kScriptStart[] = L" /runScript \"";
constexpr wchar_t kArgumentsSwitch[] = L"\" /scriptArguments \"";
constexpr wchar_t kListEnd[] = L"\" /deleteFileList";

// Callers cast an HRESULT to unsigned long first. Without that a failure would be sign-extended to
// 64 bits, and E_FAIL would read 0xffffffff80004005 and not 0x80004005.
std::string Hex(unsigned long long value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// One help request in a buffer of `capacity` characters with a guard behind it.
struct HelpAnswer
{
    HRESULT result = S_OK;
    bool written = false;
    bool guardKept = true;
    // Starts true so that an answer that wrote nothing is not reported as unterminated; AskHelp
    // clears it once it has seen a write.
    bool terminated = true;
    std::string bytes; // the text as written, without its terminator
};

// The capacity is in characters, so a wide request for 5 gets 10 bytes and the guard starts at
// byte 10. With capacity 0 the buffer is guard alone, and a write there shows as a broken guard,
// not as written.
HelpAnswer AskHelp(IContextMenu* handler, UINT_PTR offset, UINT type, UINT capacity)
{
    const size_t unit = type == GCS_HELPTEXTW ? sizeof(wchar_t) : 1;
    const size_t size = capacity * unit;
    std::vector<char> buffer(size + kGuardBytes, kUntouched);
    HelpAnswer answer;
    answer.result = handler->GetCommandString(offset, type, nullptr, buffer.data(), capacity);
    for (size_t at = size; at < buffer.size(); ++at)
        answer.guardKept = answer.guardKept && buffer[at] == kUntouched;
    for (size_t at = 0; at < size; ++at)
        answer.written = answer.written || buffer[at] != kUntouched;
    if (!answer.written)
        return answer;
    answer.terminated = false;
    // Goes by whole characters, since a wide 'T' is the bytes 54 00 and a search by bytes would
    // end the text inside it.
    for (size_t at = 0; at + unit <= size; at += unit)
    {
        bool zero = true;
        for (size_t b = 0; b < unit; ++b)
            zero = zero && buffer[at + b] == 0;
        if (zero)
        {
            answer.terminated = true;
            answer.bytes.assign(buffer.data(), at);
            break;
        }
    }
    return answer;
}

// What is wrong with an answer whatever the line: a failure, a write past the
// buffer, no terminator inside it. Empty when nothing is.
std::string BrokenAnswer(const HelpAnswer& answer)
{
    if (answer.result != S_OK)
        return "result " + Hex(static_cast<unsigned long>(answer.result));
    if (!answer.guardKept)
        return "written past the buffer";
    if (!answer.terminated)
        return "not terminated";
    return {};
}

// Gives the text in the thread's ANSI code page, to compare with the narrow help lines. The length
// -1 makes the size include the terminator, so "Tidy" gives 5 and the last byte is dropped again.
// A failed conversion gives an empty string.
std::string Narrow(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string converted(size, '\0');
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, text.c_str(), -1, &converted[0], size, nullptr, nullptr);
    converted.resize(size - 1);
    return converted;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    // The size test comes first, because the subtraction would wrap for a text shorter than the
    // end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}

// Both other members are built from sandbox_, so it has to stay declared before them: members are
// initialized in the order of declaration.
FuzzWorld::FuzzWorld() : standIn_(sandbox_), itemFolder_(sandbox_.Folder().AddFolder(L"items"))
{
}

std::wstring FuzzWorld::ItemPath(const CaseItem& item) const
{
    if (item.kind == ItemKind::DriveRoot)
        return L"C:\\";
    return itemFolder_ + L"\\" + item.name;
}

void FuzzWorld::WriteDefinitionAt(CasePlace place, const std::string& bytes) const
{
    // Indexed by the value of CasePlace, so the order here has to follow that enum.
    const std::wstring places[] = {sandbox_.RoamingDefinition(), sandbox_.LocalDefinition(),
                                   sandbox_.InstalledDefinition()};
    // All three places are emptied first, or a definition left by an earlier case could be read in
    // place of this one.
    for (const std::wstring& path : places)
        ::DeleteFileW(path.c_str());
    WriteFileBytes(places[static_cast<int>(place)], bytes);
}

// Returns one path for each item, in the case's order, including those with nothing on disk. Only
// files and folders are created; any other kind is just named.
std::vector<std::wstring> FuzzWorld::PlaceCase(const FuzzCase& fuzzCase) const
{
    WriteDefinitionAt(fuzzCase.place, fuzzCase.definition);
    std::vector<std::wstring> paths;
    for (const CaseItem& item : fuzzCase.items)
    {
        const std::wstring path = ItemPath(item);
        // Items stay in the folder between cases, so a file that is already there is not written
        // again.
        if (item.kind == ItemKind::File && !PathExists(path))
            WriteFileBytes(path, "fuzz");
        else if (item.kind == ItemKind::Folder)
            CreateFolders(path);
        paths.push_back(path);
    }
    return paths;
}

// Returns an empty pointer when the server cannot create the handler. A bad result from Initialize
// is only noted, and the handler is still handed back, so that the later checks run on it too.
ComPtr<IContextMenu> FuzzWorld::InitializedHandler(const std::vector<std::wstring>& paths,
                                                   std::vector<std::string>& findings) const
{
    ComPtr<IShellExtInit> init;
    HRESULT hr = CreateFromServer(Server(), CLSID_LorvaneContextHandler, IID_IShellExtInit, init.PutVoid());
    if (FAILED(hr))
    {
        findings.push_back("creating the handler gave " + Hex(static_cast<unsigned long>(hr)));
        return {};
    }
    const ComPtr<IDataObject> selection = DropListSelection(paths);
    hr = init->Initialize(nullptr, selection.Get(), nullptr);
    // A drop list that names anything is taken, even when none of it exists.
    if (hr != S_OK)
        findings.push_back("Initialize gave " + Hex(static_cast<unsigned long>(hr)));
    ComPtr<IContextMenu> handler;
    init->QueryInterface(IID_IContextMenu, handler.PutVoid());
    return handler;
}

// Returns true only when the popup was found and read into items; on false there is nothing
// further to check. The granted count includes both ends: ids 100 to 109 give 1 + 109 - 100 = 10.
// The 1ull makes the sum 64 bits wide, so the full range from 0 to 0xFFFFFFFF does not wrap to 0.
bool FuzzWorld::CheckShellMenu(const FuzzCase& fuzzCase, const RightClick& click, std::vector<MenuEntry>& items,
                               std::vector<std::string>& findings) const
{
    const auto fail = [&findings](const std::string& text) { findings.push_back(text); };
    // Ids the shell granted; the handler may use none beyond them.
    const unsigned long long granted = fuzzCase.query.idCmdLast >= fuzzCase.query.idCmdFirst
                                           ? 1ull + fuzzCase.query.idCmdLast - fuzzCase.query.idCmdFirst
                                           : 0;
    const UINT used = click.IdsUsed();
    if (used > granted)
        fail("QueryContextMenu reported " + std::to_string(used) + " ids of " + std::to_string(granted) + " granted");

    if (used == 0)
    {
        if (click.shellItems.size() != 2)
            fail("reported no ids but left " + std::to_string(click.shellItems.size()) + " items in the shell's menu");
        return false;
    }
    // An index past the shell's two items appends the entry.
    const size_t lorvane = fuzzCase.query.indexMenu < 2 ? fuzzCase.query.indexMenu : 2;
    // Four items are the shell's two, the popup entry and the separator after it. An indexMenu of
    // 7 becomes 2, which puts the popup at 2 and the separator at 3.
    if (click.shellItems.size() != 4 || !click.shellItems[lorvane].submenu)
    {
        fail("the shell's menu has " + std::to_string(click.shellItems.size()) + " items and no popup at " +
             std::to_string(lorvane));
        return false;
    }
    if (!click.shellItems[lorvane + 1].IsSeparator())
        fail("no separator after the popup entry");
    items = ReadMenu(click.shellItems[lorvane].submenu);
    return true;
}

void FuzzWorld::CheckPopup(const FuzzCase& fuzzCase, const std::vector<MenuEntry>& items, UINT used,
                           std::vector<std::string>& findings)
{
    const auto fail = [&findings](const std::string& text) { findings.push_back(text); };
    // The popup: definition entries, then a separator iff there is any, then the two
    // fixed entries. Every text item carries the id of its position.
    const UINT count = static_cast<UINT>(items.size());
    // More than the two fixed entries means the definition gave the popup something.
    if (count > 2)
        ++withEntries_;
    // The count is tested before the indexing, which would wrap for fewer than two items. A popup
    // of three can't be right: a separator needs at least one entry before it, which makes four.
    if (count < 2 || items[count - 2].text != kMenuEditorText || items[count - 1].text != kAboutText)
        fail("the popup does not end with the fixed entries (" + std::to_string(count) + " items)");
    else if (count != 2 && (count < 4 || !items[count - 3].IsSeparator()))
        fail("no separator before the fixed entries after " + std::to_string(count - 2) + " items");
    for (const MenuEntry& item : items)
    {
        if (item.IsSeparator())
            continue;
        // Wraps to a huge value when the id is below idCmdFirst, so the test below looks at that
        // case first. With idCmdFirst 100 the item at position 3 must have id 103; separators are
        // skipped but still take up a position.
        const unsigned long long offset = static_cast<unsigned long long>(item.id) - fuzzCase.query.idCmdFirst;
        if (item.id < fuzzCase.query.idCmdFirst || offset >= used || item.id > fuzzCase.query.idCmdLast)
            fail("item " + std::to_string(item.position) + " has id " + std::to_string(item.id) +
                 " outside the ids reported from " + std::to_string(fuzzCase.query.idCmdFirst));
        else if (offset != item.position)
            fail("item " + std::to_string(item.position) + " has command offset " + std::to_string(offset));
    }
}

// Asks for each line once in a buffer large enough for all of it, then again in the case's small
// buffers, wide and narrow. The small answers are judged against the full one, so a broken full
// answer skips the rest of that offset.
void FuzzWorld::CheckHelpLines(IContextMenu* handler, const FuzzCase& fuzzCase, const std::vector<MenuEntry>& items,
                               std::vector<std::string>& findings) const
{
    const auto fail = [&findings](const std::string& text) { findings.push_back(text); };
    // Help lines for every offset and a few past the popup, whole and in small buffers.
    const UINT count = static_cast<UINT>(items.size());
    std::vector<UINT_PTR> offsets;
    for (UINT offset = 0; offset < count + 2; ++offset)
        offsets.push_back(offset);
    // Far past the popup: the largest offset that fits in 16 bits and the first that does not.
    offsets.push_back(0xFFFF);
    offsets.push_back(0x10000);
    for (const UINT_PTR offset : offsets)
    {
        const bool isItem = offset < count;
        const bool isSeparator = isItem && items[offset].IsSeparator();
        // The last two positions: with 6 items, offsets 4 and 5.
        const bool isFixed = isItem && offset + 2 >= count;
        const std::string where = "offset " + std::to_string(offset);
        const HelpAnswer full = AskHelp(handler, offset, GCS_HELPTEXTW, kFullHelp);
        const std::string broken = BrokenAnswer(full);
        if (!broken.empty())
        {
            fail("help line at " + where + ": " + broken);
            continue;
        }
        if (isFixed && (!full.written || full.bytes.empty()))
            fail("no help line for the fixed entry at " + where);
        if ((isSeparator || !isItem) && full.written)
            fail("a help line for the " + std::string(isSeparator ? "separator" : "empty") + " " + where);
        // AskHelp cuts the bytes at a whole character, so the division leaves no remainder.
        std::wstring text(full.bytes.size() / sizeof(wchar_t), L'\0');
        std::memcpy(&text[0], full.bytes.data(), full.bytes.size());

        for (const UINT capacity : fuzzCase.helpCapacities)
            for (const UINT type : {UINT{GCS_HELPTEXTW}, UINT{GCS_HELPTEXTA}})
            {
                const HelpAnswer cut = AskHelp(handler, offset, type, capacity);
                const std::string request = where + (type == GCS_HELPTEXTW ? ", wide" : ", narrow") + ", " +
                                            std::to_string(capacity) + " characters: ";
                const std::string cutBroken = BrokenAnswer(cut);
                if (!cutBroken.empty())
                {
                    fail("help line at " + request + cutBroken);
                    continue;
                }
                // No write is expected when the offset has no line or the buffer no room. Leaving
                // here on capacity 0 also keeps capacity - 1 below from wrapping.
                if (!full.written || capacity == 0)
                {
                    if (cut.written)
                        fail("help line at " + request + "written where there is none");
                    continue;
                }
                const std::string whole = type == GCS_HELPTEXTW ? full.bytes : Narrow(text);
                const size_t unit = type == GCS_HELPTEXTW ? sizeof(wchar_t) : 1;
                // One character is kept for the terminator: a wide buffer of 3 holds (3 - 1) * 2 =
                // 4 bytes, the "Ti" of "Tidy".
                const size_t keep = std::min(whole.size(), (capacity - 1) * unit);
                if (cut.bytes != whole.substr(0, keep))
                    fail("help line at " + request + "not the line's start");
            }
    }
}

// The order matters: the files have to be in place before the handler is initialized and queried,
// and the help and pick checks need the items that CheckShellMenu reads.
std::vector<std::string> FuzzWorld::Run(const FuzzCase& fuzzCase)
{
    std::vector<std::string> findings;
    const std::vector<std::wstring> paths = PlaceCase(fuzzCase);
    // What the handler may take: the paths that name an existing item, in order.
    std::vector<std::wstring> accepted;
    // Asks the disk and not the item's kind, so a drive root counts when it exists.
    for (const std::wstring& path : paths)
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            accepted.push_back(path);

    const ComPtr<IContextMenu> handler = InitializedHandler(paths, findings);
    if (!handler)
        return findings;

    QueryOptions options;
    options.indexMenu = fuzzCase.query.indexMenu;
    options.idCmdFirst = fuzzCase.query.idCmdFirst;
    options.idCmdLast = fuzzCase.query.idCmdLast;
    options.flags = fuzzCase.query.flags;
    const RightClick click = QueryMenu(handler.Get(), options);
    if (FAILED(click.result))
    {
        findings.push_back("QueryContextMenu failed with " + Hex(static_cast<unsigned long>(click.result)));
        return findings;
    }

    std::vector<MenuEntry> items;
    if (!CheckShellMenu(fuzzCase, click, items, findings))
        return findings;
    CheckPopup(fuzzCase, items, click.IdsUsed(), findings);
    CheckHelpLines(handler.Get(), fuzzCase, items, findings);
    if (fuzzCase.picks)
        CheckPick(handler.Get(), fuzzCase, accepted, items, findings);
    return findings;
}

void FuzzWorld::CheckPick(IContextMenu* handler, const FuzzCase& fuzzCase, const std::vector<std::wstring>& accepted,
                          const std::vector<MenuEntry>& items, std::vector<std::string>& findings)
{
    const auto fail = [&findings](const std::string& text) { findings.push_back(text); };
    ++picks_;
    const UINT count = static_cast<UINT>(items.size());
    // Mostly one of the definition's text items, which start scripts; else any
    // offset of the popup or just past it.
    std::vector<UINT> scripts;
    // Leaves out the last three positions, the separator and the two fixed entries: with 6 items
    // only 0, 1 and 2 are looked at.
    for (UINT position = 0; position + 3 < count; ++position)
        if (!items[position].IsSeparator())
            scripts.push_back(position);
    // One number decides both things. A pickOffset of 23 has last digit 3, so it takes script 2 %
    // size; 28 has last digit 8, so with 6 items it takes offset 28 % 8 = 4, the menu editor.
    const UINT offset = !scripts.empty() && fuzzCase.pickOffset % 10 < 7
                            ? scripts[fuzzCase.pickOffset / 10 % scripts.size()]
                            : fuzzCase.pickOffset % (count + 2);
    const std::string where = "pick of offset " + std::to_string(offset) + ": ";
    // Taken before the invoke, so that the first request at this index afterwards is the one this
    // pick caused.
    const size_t before = standIn_.Requests().size();
    InvokeOptions options;
    options.mask = CMIC_MASK_FLAG_NO_UI;
    const HRESULT hr = InvokeAtOffset(handler, offset, options);

    const bool pastPopup = offset >= count;
    const bool menuEditor = !pastPopup && offset + 2 == count;
    const bool about = !pastPopup && offset + 1 == count;
    const bool noTarget = pastPopup || items[offset].IsSeparator();
    // Refused, or nothing to start: the batch's settle shows that nothing did.
    if ((hr == E_INVALIDARG && !menuEditor && !about) || (hr == S_OK && about))
        return;
    // What is left here is an unexpected result, or S_OK for a separator or an offset past the
    // popup.
    if (hr != S_OK || noTarget)
    {
        fail(where + "result " + Hex(static_cast<unsigned long>(hr)));
        return;
    }

    // A request may still be on its way; a refusal is told by a box alone, which the
    // caller turned off, so only time tells the two apart.
    const DWORD start = ::GetTickCount();
    std::vector<StandInRequest> requests = standIn_.Requests();
    // The unsigned difference stays right when the tick count wraps to 0 during the wait.
    while (requests.size() <= before && ::GetTickCount() - start < kRequestWaitMilliseconds)
    {
        ::Sleep(20);
        requests = standIn_.Requests();
    }
    // Only the menu editor has to start. A script pick without a request is taken as refused and
    // is not counted, so one that arrives later shows up as a surplus in SettlePicks.
    if (requests.size() <= before)
    {
        if (menuEditor)
            fail(where + "the menu editor was not started");
        return;
    }
    ++expectedRequests_;
    const StandInRequest& request = requests[before];
    if (menuEditor)
    {
        if (request.commandLine != standIn_.CommandLineFor(kMenuEditorParameters) || request.hasFileList)
            fail(where + "the menu editor got " + ToUtf8(request.commandLine));
        return;
    }
    // A script run whole: the application, the script, its arguments, the list, and
    // the list holding every accepted item.
    const std::wstring& line = request.commandLine;
    const std::wstring application = L"\"" + standIn_.Path() + L"\"";
    // The first comparison also guards the second: compare throws when its start lies past the end
    // of the line, which a line that begins with the application's path rules out.
    const bool complete = line.compare(0, application.size(), application) == 0 &&
                          line.compare(application.size(), std::wcslen(kScriptStart), kScriptStart) == 0 &&
                          line.find(kArgumentsSwitch) != std::wstring::npos &&
                          line.rfind(kFileListSwitch) != std::wstring::npos && EndsWith(line, kListEnd);
    if (!complete)
        fail(where + "a cut command line: " + ToUtf8(line.substr(0, 300)));
    // Compared byte for byte, so a missing, extra or reordered path is a finding.
    if (!request.hasFileList || request.fileList != FileListBytes(accepted.data(), accepted.size()))
        fail(where + "the file list is not the selection's " + std::to_string(accepted.size()) + " items (" +
             std::to_string(request.fileList.size()) + " bytes)");
}

// Meant for after a batch of cases. Both numbers cover the whole life of this object and are not
// reset here, so one surplus start is reported again by each later call.
std::vector<std::string> FuzzWorld::SettlePicks()
{
    std::vector<std::string> findings;
    const size_t seen = standIn_.SettledRequests().size();
    if (seen != expectedRequests_)
        findings.push_back("the stand-in was started " + std::to_string(seen) + " times for " +
                           std::to_string(expectedRequests_) + " requests");
    return findings;
}
