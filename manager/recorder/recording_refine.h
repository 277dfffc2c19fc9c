// The refining of a converted recording: the fourteen passes that merge raw lines into the commands a person would write, and the header put in front (no Windows header).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/date_time.h"

class TRecordingKeyboard;

inline constexpr int kRefinePassCount = 14;

// The six lines prepared when an application was started before the recording.
struct TPreparedApp {
    std::string ChangeDirectory;  // "Change Directory>" and the folder, or "//Change Directory>"
    std::string RunProgram;
    std::string WaitWindowOpen;
    std::string MoveWindow;
    std::string ResizeWindow;
    std::string SetFocus;
};

struct TRefineOptions {
    // 0 to 20: moves closer than this to the last move kept, in both directions, are dropped.
    int32_t MouseSensitivity = 10;
    // For the header.
    std::string ScriptPath {};
    TDateTimeParts RecordedAt {};
    std::optional<TPreparedApp> App {};
    bool RecordWindows = true;
    // Told before each pass, 1 to 14.
    std::function<void(int pass)> OnPass {};
};

// The fourteen passes over `lines`, in order, each one forward walk; waits are read and summed with
// "." as decimal point whatever the locale.
std::vector<std::string> RefineLines(std::vector<std::string> lines, const TRefineOptions& options,
                                     const TRecordingKeyboard& keyboard);

// The header: the script's path, "// Recorded on Thursday, December 17, 2026, at 03:36 PM", the
// prepared application's lines when there are any, and "//Recorded Events" with the window time-out
// when windows were recorded.
std::vector<std::string> RecordingHeader(const TRefineOptions& options);

// The whole refined script: the header, then the refined lines.
std::vector<std::string> RefineRecording(std::vector<std::string> lines, const TRefineOptions& options,
                                         const TRecordingKeyboard& keyboard);

// A number of seconds as the passes write sums: the shortest form with up to 15 significant digits,
// "." as decimal point ("0.26", "3", "12.5").
std::string WaitSumText(double seconds);
