// Any text read as the macro table "macros.dat": every line rewritten once is stable, the table writes a text
// that reads back the same, a table read from the disk holds no running record, and the rewriters the
// scheduler and the run dispatch use mark a record running and idle again without breaking its line.
#include <string>
#include <string_view>

#include "interpreter/script_text.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The rewriters walk the table by name for every line; a real table holds a few hundred macros.
constexpr int32_t kMaxRewrittenLines = 64;
constexpr std::string_view kRunDate = "6/1/2024";

// A line read, written and read again: the record and its line no longer change.
void CheckLineRoundTrip(std::string_view line)
{
    const TSchedFields first = ParseMacroLine(line);
    FuzzCheck(first.Name == MacroLineName(line), "the record's name is the line's name");
    const std::string rewritten = BuildMacroLine(first);
    const TSchedFields record = ParseMacroLine(rewritten);
    FuzzCheck(BuildMacroLine(record) == rewritten, "a rewritten macro line writes itself again");
    FuzzCheck(ParseMacroLine(BuildMacroLine(record)) == record, "a rewritten macro line reads as its record");
}

void CheckTableRoundTrip(const TMacroTable& table, const TRunningNow& runningNow = {})
{
    const std::string written = table.Text();
    TMacroTable reread;
    reread.LoadText(written, runningNow);
    FuzzCheck(reread.Count() == table.Count(), "the written table keeps its lines");
    FuzzCheck(reread.Text() == written, "the written table reads back the same");
}

// Marks the macro of each line running and sets it idle again, as a run request does.
void CheckRunMarks(TMacroTable& table)
{
    for (int32_t line = 0; line < table.Count() && line < kMaxRewrittenLines; ++line) {
        const std::string name(MacroLineName(table.Line(line)));
        const int32_t found = table.FindMacro(name);
        FuzzCheck(found >= 0 && found <= line, "a line's macro is found at or before it");
        FuzzCheck(SameText(MacroLineName(table.Line(found)), name), "the macro found has the name asked for");
        table.MarkMacroRunning(false, name, kRunDate);
        const TSchedFields running = table.ReadMacroRecord(found);
        FuzzCheck(running.RunState == kRunRequested && running.LastRunDate == kRunDate, "the macro is marked running");
        FuzzCheck(table.GetRunningMacros() == 1, "one macro runs");
        table.SetTriggerState("H", name);
        FuzzCheck(table.ReadMacroRecord(found).RunState == kRunIdle, "the macro is idle again");
        FuzzCheck(table.GetRunningMacros() == 0, "no macro runs");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    // Read while every macro runs in this process, the lines stay byte for byte as the file has them.
    const TRunningNow everyMacro = [](std::string_view) { return true; };
    TMacroTable asStored;
    asStored.LoadText(text, everyMacro);
    for (int32_t line = 0; line < asStored.Count(); ++line) CheckLineRoundTrip(asStored.Line(line));
    CheckTableRoundTrip(asStored, everyMacro);

    TMacroTable table;
    table.LoadText(text);
    FuzzCheck(table.Count() == asStored.Count(), "a record left running is still a record");
    FuzzCheck(table.GetRunningMacros() == 0, "a record left running by an earlier process is read back idle");
    CheckTableRoundTrip(table);
    CheckRunMarks(table);
    CheckTableRoundTrip(table);
    return 0;
}
