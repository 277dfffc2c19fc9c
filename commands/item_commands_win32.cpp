// GetTreeNode and GetListItem: the control found among the window's descendants, its items asked for through request structures placed in the control's own process, every message through the window messenger.
//
// The structures are this build's: the 64-bit build reads 64-bit controls, the shipped 32-bit
// program 32-bit ones. A control of the other width reads the request wrongly and gives no item.
#include "commands/item_commands.h"

#include <memory>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "desktop/process_memory_win32.h"
#include "desktop/window_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace item_commands {

namespace {

#ifndef _WIN64
// The layouts the shipped 32-bit program writes into 32-bit controls.
static_assert(sizeof(TVITEMA) == 40, "the ANSI tree item of 32-bit controls");
static_assert(sizeof(LVITEMA) == 60, "the ANSI list item of 32-bit controls, with the group and column fields");
#endif

// The size of the text buffer placed in the control's process, its NUL included.
constexpr int kItemTextSize = 1024;
// Class names are read up to this many characters.
constexpr int kClassNameLength = 254;
// The search mode of the window: exact titles of top-level windows and their descendants.
constexpr int32_t kWindowSearchMode = 1;

// Where the command writes its two results.
struct TResultNames {
    std::string Found;
    std::string Control;
};

// The control the arguments name and what its items are compared with.
struct TItemQuery {
    std::string WindowTitle;
    std::string ClassName;
    int32_t Instance = 0;
    TItemTextMatch Match;
};

bool FlagIsOn(const std::string& piece) { return piece == "1"; }

BOOL CALLBACK ListEntry(HWND window, LPARAM data)
{
    char className[kClassNameLength + 1];
    const int length = ::GetClassNameA(window, className, sizeof(className));
    auto& entries = *reinterpret_cast<std::vector<TDescendantEntry>*>(data);
    entries.push_back({std::string(className, static_cast<size_t>(length > 0 ? length : 0)),
                       static_cast<int32_t>(reinterpret_cast<intptr_t>(window))});
    return TRUE;
}

// The entries of the window's descendants, or of the top-level windows for window 0.
std::vector<TDescendantEntry> DescendantEntries(HWND window)
{
    std::vector<TDescendantEntry> entries;
    if (window)
        ::EnumChildWindows(window, ListEntry, reinterpret_cast<LPARAM>(&entries));
    else
        ::EnumWindows(ListEntry, reinterpret_cast<LPARAM>(&entries));
    return entries;
}

// The control of the query; null when the window has no such descendant.
HWND FindControl(TRunContext& ctx, const TItemQuery& query)
{
    const TWindowSearch search = WindowSearchOf(ctx.Host, DesktopOf(ctx).WindowExclusions(), kWindowSearchMode);
    const auto window = reinterpret_cast<HWND>(FindWindowHandle(search, query.WindowTitle));
    const std::optional<int32_t> control = ControlOfEntries(DescendantEntries(window), query.ClassName, query.Instance);
    if (!control) return nullptr;
    return reinterpret_cast<HWND>(WindowHandleFromNumber(*control));
}

void WriteResults(TRunContext& ctx, const TResultNames& names, int32_t found, HWND control)
{
    SetResult(ctx, names.Found, IntToStr(found));
    SetResult(ctx, names.Control, WindowHandleText(reinterpret_cast<intptr_t>(control)));
}

// The position among the visible items of the first tree item that matches; 0 without a match or
// when the tree stops answering.
int32_t TreeItemPosition(TRunContext& ctx, HWND tree, const TItemTextMatch& match)
{
    TWindowMessenger& messenger = DesktopOf(ctx).WindowMessenger();
    const std::unique_ptr<TProcessMemMgr> memory = CreateProcessMemMgrForWindow(tree);
    const uintptr_t itemAddress = memory->AllocMem(sizeof(TVITEMA));
    const uintptr_t textAddress = memory->AllocMem(kItemTextSize);
    std::optional<LRESULT> item = messenger.Ask(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (int32_t position = 0; item && *item != 0; ++position) {
        TVITEMA request{};
        request.mask = TVIF_TEXT;
        request.hItem = reinterpret_cast<HTREEITEM>(*item);
        request.pszText = reinterpret_cast<LPSTR>(textAddress);
        request.cchTextMax = kItemTextSize;
        memory->Write(&request, itemAddress, sizeof(request));
        const std::optional<LRESULT> answered = messenger.Ask(tree, TVM_GETITEMA, 0, static_cast<LPARAM>(itemAddress));
        if (!answered) {
            memory->LeaveBlocksToTarget();
            return 0;
        }
        if (*answered && ItemTextMatches(match, memory->ReadStr(textAddress))) return position;
        item = messenger.Ask(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, *item);
    }
    return 0;
}

// The next item of the list after `index` (-1: the first); none at the end or without an answer.
std::optional<int32_t> NextListItem(TWindowMessenger& messenger, HWND list, int32_t index)
{
    const std::optional<LRESULT> next = messenger.Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_ALL);
    if (!next || static_cast<int32_t>(*next) < 0) return std::nullopt;
    return static_cast<int32_t>(*next);
}

// The index of the first list item whose text in the column matches; -1 without a match or when
// the list stops answering.
int32_t ListItemIndex(TRunContext& ctx, HWND list, int32_t column, const TItemTextMatch& match)
{
    TWindowMessenger& messenger = DesktopOf(ctx).WindowMessenger();
    const std::unique_ptr<TProcessMemMgr> memory = CreateProcessMemMgrForWindow(list);
    const uintptr_t textAddress = memory->AllocMem(kItemTextSize);
    const uintptr_t itemAddress = memory->AllocMem(sizeof(LVITEMA));
    for (std::optional<int32_t> index = NextListItem(messenger, list, -1); index;
         index = NextListItem(messenger, list, *index)) {
        LVITEMA request{};
        request.mask = LVIF_TEXT;
        request.iItem = *index;
        request.iSubItem = column;
        request.pszText = reinterpret_cast<LPSTR>(textAddress);
        request.cchTextMax = kItemTextSize;
        memory->Write(&request, itemAddress, sizeof(request));
        const std::optional<LRESULT> answered = messenger.Ask(list, LVM_GETITEMA, 0, static_cast<LPARAM>(itemAddress));
        if (!answered) {
            memory->LeaveBlocksToTarget();
            return -1;
        }
        if (!*answered) continue;
        // The control may answer with a text of its own in its process instead of filling the buffer.
        LVITEMA answer{};
        memory->Read(itemAddress, &answer, sizeof(answer));
        if (ItemTextMatches(match, memory->ReadStr(reinterpret_cast<uintptr_t>(answer.pszText)))) return *index;
    }
    return -1;
}

TItemQuery QueryOf(TRunContext& ctx, const std::vector<std::string>& pieces, size_t prefixPiece)
{
    TItemQuery query;
    query.WindowTitle = ctx.Resolve(pieces[0]);
    query.ClassName = ctx.Resolve(pieces[1]);
    query.Instance = StrToIntOrZero(ctx.Resolve(pieces[2]));
    query.Match.Wanted = ctx.Resolve(pieces[3]);
    query.Match.Prefix = FlagIsOn(ctx.Resolve(pieces[prefixPiece]));
    query.Match.MatchCase = FlagIsOn(ctx.Resolve(pieces[prefixPiece + 1]));
    return query;
}

} // namespace

void GetTreeNode(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 8);
    const TItemQuery query = QueryOf(ctx, pieces, 4);
    const TResultNames names{pieces[6], pieces[7]};
    HWND tree = FindControl(ctx, query);
    WriteResults(ctx, names, tree ? TreeItemPosition(ctx, tree, query.Match) : 0, tree);
}

void GetListItem(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 9);
    const TItemQuery query = QueryOf(ctx, pieces, 5);
    const int32_t column = StrToIntOrZero(ctx.Resolve(pieces[4]));
    const TResultNames names{pieces[7], pieces[8]};
    HWND list = FindControl(ctx, query);
    WriteResults(ctx, names, list ? ListItemIndex(ctx, list, column, query.Match) : 0, list);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GTN", GetTreeNode);
    dispatcher.Bind("GLI", GetListItem);
}

} // namespace item_commands
