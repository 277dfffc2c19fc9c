// TTriggerProbe: what the trigger tests ask of the system (a look at the windows, a path's kind, a folder's file count, a steady clock), behind one interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The windows as one look saw them, asked for every window trigger of a tick.
class TWindowLook {
public:
    virtual ~TWindowLook() = default;
    // Whether a window answers to the title as the window search finds it: exactly (letter case
    // aside), or, for a title ending in "*", holding the text before it. All top-level windows take
    // part; with `visibleOnly`, visible ones only, and their visible descendants too.
    virtual bool HasWindow(std::string_view title, bool visibleOnly) = 0;
};

enum class TPathKind : uint8_t { Missing, File, Folder };

// A folder's files: `Answered` false when the system gave no answer (a share that is gone, a path
// that failed other than by being missing); a missing folder is answered with no files.
struct TFolderCount {
    bool Answered = false;
    int32_t Files = 0;
};

class TTriggerProbe {
public:
    virtual ~TTriggerProbe() = default;
    // A look at the windows as they are now.
    virtual std::unique_ptr<TWindowLook> LookAtWindows() = 0;
    // What the path names; none when the system gave no answer.
    virtual std::optional<TPathKind> PathKind(const std::string& path) = 0;
    // The entries of the folder matching "*.*" that are not folders, hidden and system files included.
    virtual TFolderCount CountFiles(const std::string& folder) = 0;
    // A steady clock in milliseconds, for the time an answer took and the pauses of the back-off.
    virtual int64_t SteadyMilliseconds() = 0;
};
