// TTriggerProbe: what the trigger tests ask of the system (the windows, a path's kind, a folder's file count, a steady clock), behind one interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One top-level window as a snapshot holds it.
struct TWindowEntry {
    std::string Title;
    bool Visible = false;

    bool operator==(const TWindowEntry&) const = default;
};
using TWindowSnapshot = std::vector<TWindowEntry>;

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
    // The top-level windows with a title, in the system's order.
    virtual TWindowSnapshot Windows() = 0;
    // What the path names; none when the system gave no answer.
    virtual std::optional<TPathKind> PathKind(const std::string& path) = 0;
    // The entries of the folder matching "*.*" that are not folders, hidden and system files included.
    virtual TFolderCount CountFiles(const std::string& folder) = 0;
    // A steady clock in milliseconds, for the time an answer took and the pauses of the back-off.
    virtual int64_t SteadyMilliseconds() = 0;
};
