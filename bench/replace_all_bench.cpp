// Benchmark of the editor's Replace All: 10,000 occurrences in a 1 MB coloured script in the memo of a real window, replaced through the Find and Replace dialog to the repaint, and the one undo that brings the script back.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/find/find_dialog_ids.h"
#include "authoring/find/find_dialogs.h"
#include "bench/bench_window.h"
#include "bench/realistic_script.h"
#include "manager/properties/script_memo_colouring.h"
#include "ui/application.h"
#include "ui/script_memo.h"

namespace {

constexpr size_t kScriptBytes = 1'000'000;
constexpr int kOccurrences = 10'000;
constexpr int kRounds = 5;
constexpr int kMemoId = 100;
// Found nowhere else in the script.
constexpr char kFindText[] = "tick";
constexpr char kMarker[] = " // tick";

// The realistic script grown to 1 MB, with the find text at the end of 10,000 of its lines spread over it.
std::string ScriptWithOccurrences()
{
    const size_t markerBytes = kOccurrences * (sizeof(kMarker) - 1);
    int lineCount = 1000;
    std::string script = RealisticScript(lineCount);
    while (script.size() + markerBytes < kScriptBytes) script = RealisticScript(lineCount += 1000);
    std::string marked;
    marked.reserve(script.size() + markerBytes);
    const int every = lineCount / kOccurrences;
    int line = 0;
    int placed = 0;
    for (size_t start = 0; start <= script.size();) {
        const size_t end = std::min(script.find("\r\n", start), script.size());
        marked.append(script, start, end - start);
        if (line++ % every == 0 && placed < kOccurrences) {
            marked += kMarker;
            ++placed;
        }
        if (end == script.size()) break;
        marked += "\r\n";
        start = end + 2;
    }
    return marked;
}

size_t Count(const std::string& text, const std::string& word)
{
    size_t found = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
    return found;
}

} // namespace

int main()
{
    TApplication application("replace all bench");
    TBenchForm form(application, "KolvexReplaceAllBench", "Replace All");
    form.Show();
    TScriptMemo memo(form.Handle(), kMemoId, {10, 10, 870, 640});
    memo.SetVisible(true);
    UseScriptColouring(memo);
    const std::string script = ScriptWithOccurrences();
    const size_t occurrences = Count(script, kFindText);

    // The dialogs' history file goes to the temporary folder, and away again at the end.
    char temporary[MAX_PATH + 1] = {};
    ::GetTempPathA(sizeof temporary, temporary);
    const std::string dataFolder = std::string(temporary).substr(0, std::string(temporary).find_last_not_of("\\/") + 1);
    TFindDialogs dialogs(TFindDialogsContext{application, dataFolder, form.Handle()}, memo);
    dialogs.ShowReplace();
    const HWND dialog = dialogs.ReplaceHandle();
    ::SetDlgItemTextA(dialog, FindDialogIds::FindHistoryBox, kFindText);
    ::SetDlgItemTextA(dialog, FindDialogIds::ReplHistoryBox, "tock");
    const HWND replaceAll = ::GetDlgItem(dialog, FindDialogIds::ReplaceAllButton);

    std::vector<double> replaces;
    std::vector<double> undos;
    bool sound = true;
    for (int round = 0; round < kRounds; ++round) {
        memo.SetText(script);
        memo.ColourAll();
        ::UpdateWindow(memo.Handle());
        application.ProcessMessages();
        replaces.push_back(Milliseconds([&] {
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FindDialogIds::ReplaceAllButton, BN_CLICKED),
                           reinterpret_cast<LPARAM>(replaceAll));
            ::UpdateWindow(memo.Handle());
        }));
        sound = sound && Count(memo.Text(), "tock") == occurrences && Count(memo.Text(), kFindText) == 0;
        undos.push_back(Milliseconds([&] {
            memo.Undo();
            ::UpdateWindow(memo.Handle());
        }));
        sound = sound && memo.Text() == script;
    }
    dialogs.Release();
    ::DeleteFileA((dataFolder + "/" + kHistoryFileName).c_str());

    std::printf("Replace All of %zu matches in a %.2f MB script, to the repaint: %.1f ms (goal: under 200 ms; the one "
                "undo that brings it back %.1f ms; first of %d rounds %.1f ms)%s\n",
                occurrences, static_cast<double>(script.size()) / 1e6, Median(replaces), Median(undos), kRounds,
                replaces.front(), sound ? "" : " -- the text came out wrong");
    return sound ? 0 : 1;
}
