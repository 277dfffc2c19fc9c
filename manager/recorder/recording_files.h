// The recording's files in the group's folder: the raw events "<name>.mac" and the window list "<name>.mac.win" written at the stop, and their conversion into the script "<name>.scp", after which the raw files are gone (no Windows header).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manager/library/safe_save.h"
#include "manager/recorder/record_options.h"
#include "manager/recorder/recorded_events.h"
#include "manager/recorder/recording_refine.h"

class TRecordingKeyboard;

inline constexpr char kEventFileExtension[] = ".mac";
inline constexpr char kWindowListExtension[] = ".mac.win";
inline constexpr char kScriptFileExtension[] = ".scp";

struct TRecordingPaths {
    std::string Events;
    std::string WindowList;
    std::string Script;
};
TRecordingPaths RecordingPathsIn(const std::string& folder, const std::string& macroName);

// Writes the window list and the records. On failure whatever was written is removed again and the
// outcome names the file and the reason.
TFileOutcome WriteRawRecording(const TRecordingPaths& paths, const std::vector<TRecordedEvent>& records,
                               const std::vector<std::string>& windowLines, TSaveFileSystem& files);

// What the conversion needs besides the files.
struct TConversionRequest {
    TRecordOptions Options;
    int32_t CapsState = 0;
    std::optional<TPreparedApp> App;
    TDateTimeParts Now;
    std::function<void(int pass)> OnPass;
};

// Reads the raw files, converts them (refined unless the recording was low-level) and writes the
// script over any file of its name. The raw files are deleted whatever happens: they hold every key
// the user pressed. The outcome says whether the script was written.
TFileOutcome ConvertRecording(const TRecordingPaths& paths, const TConversionRequest& request,
                              const TRecordingKeyboard& keyboard, TSaveFileSystem& files);
