// Benchmark of the script memo: a 10,000-line script loaded into the memo of a real window and coloured whole, a key typed at its end and coloured again, and the memory the loaded memo takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>

#include "manager/properties/script_memo_colouring.h"
#include "ui/application.h"
#include "ui/control_window.h"
#include "ui/form.h"
#include "ui/script_memo.h"

namespace {

constexpr int kScriptLines = 10000;
constexpr int kLoadRounds = 7;
constexpr int kKeyRounds = 101;
constexpr int kMemoId = 100;

// A window that hands its children their notifications, as the dialogs do.
class TBenchForm final : public TForm {
public:
    explicit TBenchForm(TApplication& application)
        : TForm(application, {"KolvexScriptMemoBench", "Script memo", TBorderStyle::Sizeable, 20, 20, 900, 700})
    {
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (ReflectToControl(message, wParam, lParam, result)) return result;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

void AddVBScriptBlock(std::vector<std::string>& lines)
{
    lines.push_back("VBSTART");
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("Function Pad" + n + "(text, width)");
        lines.push_back("  ' pads the text to the width with blanks");
        lines.push_back("  Dim result");
        lines.push_back("  result = text & Space(width - Len(text))");
        lines.push_back("  If Len(result) > width Then result = Left(result, width)");
        lines.push_back("  Pad" + n + " = UCase(result) & \"|\"");
        lines.push_back("End Function");
    }
    lines.push_back("VBEND");
}

void AddBlockComment(std::vector<std::string>& lines)
{
    lines.push_back("/*");
    for (int i = 0; i < 30; ++i) lines.push_back("  Notes " + std::to_string(i) + ": Let>x=1 and Label>never are not read");
    lines.push_back("*/");
}

void AddSection(std::vector<std::string>& lines, int number)
{
    const std::string n = std::to_string(number);
    lines.insert(lines.end(), {
                                  "// Section " + n + ": open the report and fill it",
                                  "Label>section_" + n,
                                  "Run Program>notepad.exe",
                                  "WaitWindowOpen>Untitled - Notepad",
                                  "SetFocus>Untitled - Notepad",
                                  "Let>count=0",
                                  "Repeat>loop_" + n,
                                  "  Add>count,1",
                                  "  Send>Line %count% of section " + n,
                                  "  Press Enter",
                                  "  Wait>0.1",
                                  "Until>count=10",
                                  "If>%count%=10",
                                  "  Message>Done with \"section " + n + "\"",
                                  "ENDIF",
                                  "GetClipBoard>text",
                                  "StringReplace>%text%,old,new,text",
                                  "VBEval>Pad1(\"%text%\",40),padded",
                                  "Press Tab * 3",
                                  "Gosub>report",
                              });
}

// A script of commands, comments, one block comment, one VBScript block and labels.
std::string RealisticScript()
{
    std::vector<std::string> lines{"// The report run", "Let>report_count=0"};
    AddBlockComment(lines);
    AddVBScriptBlock(lines);
    for (int number = 0; static_cast<int>(lines.size()) < kScriptLines - 4; ++number) AddSection(lines, number);
    lines.insert(lines.end(), {"SRT>report", "  Add>report_count,1", "END>report", "Exit"});
    lines.resize(kScriptLines);
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    text.resize(text.size() - 2);
    return text;
}

double Milliseconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct TMemoryUse {
    double PrivateMb = 0;
    double WorkingSetMb = 0;
};

// The private memory committed, summed over the address space (Wine reports no private usage of its
// own), and the working set.
TMemoryUse ProcessMemory()
{
    constexpr double kMb = 1024.0 * 1024.0;
    size_t committed = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; ::VirtualQuery(at, &region, sizeof(region)) == sizeof(region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return {static_cast<double>(committed) / kMb, static_cast<double>(counters.WorkingSetSize) / kMb};
}

} // namespace

int main()
{
    TApplication application("script memo bench");
    TBenchForm form(application);
    form.Show();
    application.ProcessMessages();
    const std::string script = RealisticScript();

    const TMemoryUse before = ProcessMemory();
    TScriptMemo memo(form.Handle(), kMemoId, {10, 10, 870, 640});
    memo.SetVisible(true);
    UseScriptColouring(memo);

    std::vector<double> loads;
    std::vector<double> colourings;
    for (int round = 0; round < kLoadRounds; ++round) {
        double colouring = 0;
        loads.push_back(Milliseconds([&] {
            memo.SetText(script);
            colouring = Milliseconds([&] { memo.ColourAll(); });
        }));
        colourings.push_back(colouring);
    }
    application.ProcessMessages();
    const TMemoryUse after = ProcessMemory();

    // Keys typed at the end, as the keyboard's characters arrive; then the colouring they call for,
    // and apart from it the whole repaint of the window.
    memo.SetCaretIndex(static_cast<int32_t>(script.size()));
    memo.ScrollCaretIntoView();
    ::UpdateWindow(memo.Handle());
    std::vector<double> keys;
    std::vector<double> repaints;
    for (int round = 0; round < kKeyRounds; ++round) {
        keys.push_back(Milliseconds([&] {
            ::SendMessageA(memo.Handle(), WM_CHAR, 'x', 0);
            memo.ColourAll();
        }));
        repaints.push_back(Milliseconds([&] { ::UpdateWindow(memo.Handle()); }));
    }

    std::printf("load and colour %d lines: %.1f ms (goal: under 100 ms; the colouring of it %.1f ms; first of %d "
                "rounds %.1f ms)\n",
                kScriptLines, Median(loads), Median(colourings), kLoadRounds, loads.front());
    std::printf("key typed at the end, coloured again: %.3f ms (goal: under 2 ms; its repaint apart: %.2f ms)\n",
                Median(keys), Median(repaints));
    std::printf("memory of the loaded memo: %.1f MB private, %.1f MB working set (goal: under 20 MB)\n",
                after.PrivateMb - before.PrivateMb, after.WorkingSetMb - before.WorkingSetMb);
    return 0;
}
