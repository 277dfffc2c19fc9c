// The recorder dialog's checks, the stop letter's setting, the recorded macro's table line, the prepared application lines and the recorder's texts.
#include "manager/recorder/record_options.h"

#include "interpreter/number_text.h"
#include "interpreter/translation.h"
#include "manager/library/macro_field_check.h"
#include "manager/library/macro_table.h"
#include "manager/recorder/recording_conversion.h"
#include "manager/scheduling/hot_key_table.h"

namespace {

constexpr char kEmptyNameText[] = "Please Enter A Macro Name.";
constexpr char kStopKeyTakenText[] = "The HotKey you have selected is assigned to a macro, please re-select.";
constexpr char kNameTakenText[] = "A Macro With This Name Already Exists.";

// The new macro has no name in the table yet: every macro's hot key counts in the clash test.
constexpr std::string_view kNoMacroExempt = "";

} // namespace

int32_t StopLetterIndex(std::string_view setting)
{
    // The number is compared while still 64 bits wide and narrowed only when in range; narrowed
    // first, 4294967298 would pass as 2. "17" gives 17, the letter R, while "26" and "x" give 18.
    const std::optional<int64_t> index = TryStrToInt64(setting);
    if (!index || *index <= 0 || *index >= kStopLetterCount) return kDefaultStopLetterIndex;
    return static_cast<int32_t>(*index);
}

char StopLetterAt(int32_t index)
{
    // Also covers the -1 of a list without a selection. Index 2 gives 'A' + 2, the letter C.
    if (index < 0 || index >= kStopLetterCount) index = kDefaultStopLetterIndex;
    return static_cast<char>('A' + index);
}

std::string StopKeyHotKeyCode(char letter) { return "1" + std::string(1, letter); }

// The checks run in a fixed order and stop at the first failure, so when both the stop key and the
// name are taken, the user sees the message about the key first. The table is only read.
std::optional<std::string> RecordOptionsProblem(const TRecordOptions& options, const TMacroTable& table)
{
    const std::string& name = options.MacroName;
    if (name.empty()) return kEmptyNameText;
    // The name becomes the script's file name: a device name ("CON") would swallow the recording.
    if (std::string problem = FileNameProblem(name); !problem.empty()) return problem;
    if (!IsHotKeyAvailable(table, StopKeyHotKeyCode(options.StopLetter), kNoMacroExempt)) return Tr(kStopKeyTakenText);
    // FindMacro gives the macro's index, so 0 is a hit too.
    if (table.FindMacro(name) >= 0) return Tr(kNameTakenText);
    return std::nullopt;
}

std::string RecordedMacroLine(std::string_view name, int32_t capsState, std::string_view group)
{
    // The fields are split by colons and nothing is escaped, so neither the name nor the group may
    // hold one; RecordOptionsProblem refuses such a name, but the group is up to the caller. The
    // name Demo, state 1 and the group Main give a line that starts Demo:REC:1:00 and ends
    // H:Main:I.
    return std::string(name) + ":REC:" + std::to_string(capsState) + ":00:0:0:0:0:\"\":0:::nn:nn:0::0:0:1::H:" +
           std::string(group) + ":I";
}

TPreparedApp PrepareAppLines(std::string_view appText, std::string_view appFolder, const TForegroundView& window)
{
    // Taken apart by position below: the wait, the move and the resize, in that order. A change to
    // the order in WindowLines must be matched here.
    std::vector<std::string> windowLines = WindowLines({window.Title, window.Edges});
    return {
        .ChangeDirectory = appFolder.empty() ? "//Change Directory>" : "Change Directory>" + std::string(appFolder),
        .RunProgram = "Run Program>" + std::string(appText),
        .WaitWindowOpen = std::move(windowLines[0]),
        .MoveWindow = std::move(windowLines[1]),
        .ResizeWindow = std::move(windowLines[2]),
        // SetFocus takes its whole parameter as the title: commas and all.
        .SetFocus = "SetFocus>" + window.Title,
    };
}

std::string RecordNoticeText(char letter)
{
    // The letter is joined on outside Tr, so the translated texts are the same for every letter.
    // Untranslated, the second line reads "Press CTRL-ALT-S to stop recording."
    return Tr("Tavrix will now minimize and record everything you do.") + "\r\n" + Tr("Press CTRL-ALT-") +
           std::string(1, letter) + " " + Tr("to stop recording.");
}

std::string HotKeyRefusedText(char letter)
{
    return Tr("Unable to register") + " CTRL+ALT+" + std::string(1, letter) + ". " + Tr("Please choose an alternative");
}

std::string HookRefusedText(uint32_t systemError) { return Tr("Unable to start recording") + " (" + std::to_string(systemError) + ")"; }

std::string ConvertingStatus(int pass)
{
    return Tr("Converting: Parse") + " " + std::to_string(pass) + "/" + std::to_string(kRefinePassCount);
}

std::string DroppedInputText(size_t dropped)
{
    // Exactly 1 takes the singular, here and in the verb at the end; the two tests must stay
    // alike. The count after "the first" is the buffer's capacity, not the number dropped.
    const std::string events = dropped == 1 ? Tr("1 input event") : std::to_string(dropped) + " " + Tr("input events");
    return Tr("The recording buffer was full:") + " " + events + " " + Tr("after the first") + " " +
           std::to_string(kRecordBufferCapacity) + " " +
           (dropped == 1 ? Tr("records was not recorded.") : Tr("records were not recorded."));
}
