// Benchmark of the main window's macro list: one refill of a 10,000-macro list in the real list control, with the scripts missing and with every script in its folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "interpreter/date_time.h"
#include "manager/main_window/macro_list_win32.h"
#include "manager/main_window/main_form.h"
#include "manager/main_window/main_window.h"
#include "manager/settings/memory_settings_store.h"
#include "ui/application.h"

namespace {

// Fills a table with made-up macros, puts the list on a main window and times the same refill
// twice: first with no script written by this run, then with one file per macro in a temporary
// folder. The list reaches its surroundings through lambdas set up in main, which supply the
// folder, the current group, the date texts and the message pumping. The order matters: the table
// is filled and the form shown before the first timing, and the scripts are written between the
// two.
constexpr int32_t kMacros = 10000;
constexpr int kRounds = 7;

// The remainders vary the rows. Number 21, for example, gets the hot key F9 (21 % 7 is 0), the
// days REC (21 % 3 is 0), repeat 0, an enabled schedule and the group Home.
TSchedFields BenchMacro(int32_t number)
{
    return {.Name = "Macro number " + std::to_string(number), .HotKey = number % 7 == 0 ? "F9" : "",
            .Days = number % 3 == 0 ? "REC" : "23456", .Hour = std::to_string(number % 24),
            .Minute = std::to_string(number % 60), .Repeat = std::to_string(number % 4 == 0 ? 30 : 0),
            .EncryptionMode = "0", .ScheduleEnabled = number % 5 == 0 ? "0" : "1", .RunState = "I",
            .LogFile = "C:\\Logs\\macro.log", .Group = number % 2 == 0 ? "Work" : "Home"};
}

double MedianRefillMilliseconds(TMacroList& list)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        list.RefreshMacroList(std::string(kAllMacrosGroup));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With seven rounds the index is 7 / 2 = 3, the fourth smallest time, so a single slow round
    // does not move the result.
    return times[times.size() / 2];
}

} // namespace

int main()
{
    TApplication application("macro list bench");
    TTavrixMainForm form(application);
    TMainWindow window(form, {});
    TMacroTable table;
    for (int32_t number = 0; number < kMacros; ++number) table.AppendRecord(BenchMacro(number));
    TMemorySettingsStore settings;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kolvex-macro-list-bench";
    std::filesystem::create_directories(folder);
    // Has to outlive the list, as the folder does, because the callbacks below hold both by
    // reference.
    const TFormatSettings formats;
    TMacroList list(window, {.Table = table,
                             .Settings = settings,
                             .GroupFolder = [&folder](const std::string&) { return folder.string(); },
                             .CurrentGroup = [] { return std::string(kAllMacrosGroup); },
                             .RunUnderWay = [] { return false; },
                             .DateText = {.ShortDate = [&formats](const TDateTimeParts& when) {
                                              return ShortDateText(when, formats);
                                          },
                                          .ShortTime = [&formats](const TDateTimeParts& when) {
                                              return FormatTimePicture(formats.ShortTimeFormat, when, formats);
                                          }},
                             .ProcessMessages = [&application] { application.ProcessMessages(); }});
    form.Show();

    std::printf("refill of %d macros, no scripts: %.1f ms (goal: under 30 ms)\n", kMacros,
                MedianRefillMilliseconds(list));
    // The file name is the Name from BenchMacro plus ".scp", so the two must change together. Each
    // stream is a temporary that closes at the end of its statement, so the files are written out
    // before the second timing starts.
    for (int32_t number = 0; number < kMacros; ++number)
        std::ofstream(folder / ("Macro number " + std::to_string(number) + ".scp")) << "Let>X=1\r\n";
    std::printf("refill of %d macros, every script there: %.1f ms (goal: under 30 ms)\n", kMacros,
                MedianRefillMilliseconds(list));
    std::filesystem::remove_all(folder);
    return 0;
}
