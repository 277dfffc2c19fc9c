// The recorder's raw recording: the 20-byte event record, the window marker, the fixed buffer an input hook fills, and the two raw files (events, window list) as bytes (no Windows header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Input messages as the records hold them (the system's message numbers).
namespace RecordedMessage {
inline constexpr uint32_t KeyDown = 0x0100;
inline constexpr uint32_t KeyUp = 0x0101;
inline constexpr uint32_t SysKeyDown = 0x0104;
inline constexpr uint32_t SysKeyUp = 0x0105;
inline constexpr uint32_t MouseMove = 0x0200;
inline constexpr uint32_t LeftDown = 0x0201;
inline constexpr uint32_t LeftUp = 0x0202;
inline constexpr uint32_t RightDown = 0x0204;
inline constexpr uint32_t RightUp = 0x0205;
inline constexpr uint32_t MiddleDown = 0x0207;
inline constexpr uint32_t MiddleUp = 0x0208;
// Stands before the first event after the foreground window changed to one the recorder notes.
inline constexpr uint32_t WindowMarker = 0x8064;
} // namespace RecordedMessage

// One record of the event file: five unsigned 32-bit little-endian fields, in this order. For key
// messages the first parameter holds the virtual key in its low byte; for mouse messages the first
// and second parameters are the screen x and y.
struct TRecordedEvent {
    uint32_t Message = 0;
    uint32_t ParamL = 0;
    uint32_t ParamH = 0;
    uint32_t Time = 0;
    uint32_t Window = 0;

    bool operator==(const TRecordedEvent&) const = default;
};
inline constexpr size_t kRecordedEventSize = 20;
// Room of the buffer, window markers included.
inline constexpr size_t kRecordBufferCapacity = 6500;

// A window's rectangle in screen pixels.
struct TWindowEdges {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const TWindowEdges&) const = default;
};

// What the recorder reads of a foreground window it has not noted yet.
struct TForegroundView {
    bool Minimised = false;
    std::string Title {};
    TWindowEdges Edges {};
};

// The titles of windows that get no window-list line: the host form's and the shell's desktop.
inline constexpr std::string_view kUnnotedTitleStop = "Shift-Esc To Stop";
inline constexpr std::string_view kUnnotedTitleDesktop = "Program Manager";

// The buffer of one recording: filled by the hook, one event at a time, without allocating per event
// (its room is reserved once). A foreground window is described (title read) only when it changed.
class TRecordBuffer {
public:
    // `speed` is the dialog's speed value (-100 to 100), `startTick` the tick count at the start,
    // `foreground` the foreground window then (noted: it gets no marker).
    TRecordBuffer(int32_t speed, uint32_t startTick, uintptr_t foreground);

    // The event `event` (its time the system's) while `foreground` is in front; `describe` reads a
    // window not noted before. A window that is not minimised, whose title is not empty and none of
    // the two above, gets a window-list line and a marker first. The window is noted in every case.
    // The time stored is the event's time minus the start tick plus the speed times the record's
    // index, all modulo 2 to the 32nd. False when there was no room (for the event and its marker):
    // nothing is stored, and the event counts as dropped; from then on the buffer counts as full.
    // False too while paused.
    using TDescribeWindow = std::function<TForegroundView(uintptr_t window)>;
    bool Add(TRecordedEvent event, uintptr_t foreground, const TDescribeWindow& describe);
    // While paused (a system modal dialog shows) events are neither stored nor counted as dropped.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

    const std::vector<TRecordedEvent>& Records() const { return records_; }
    // One line per marker, in marker order: title, ":", left, ":", right, ":", top, ":", bottom.
    const std::vector<std::string>& WindowLines() const { return windowLines_; }
    // Events that found the buffer full.
    size_t Dropped() const { return dropped_; }

private:
    int32_t speed_;
    uint32_t startTick_;
    uintptr_t noted_;
    bool paused_ = false;
    size_t dropped_ = 0;
    std::vector<TRecordedEvent> records_;
    std::vector<std::string> windowLines_;
};

// The line of a window in the window list.
std::string WindowListLine(const TForegroundView& window);

// The event file's bytes: the records back to back, no header.
std::string EventFileBytes(const std::vector<TRecordedEvent>& records);
// The records of an event file's bytes; bytes after the last whole record are left out.
std::vector<TRecordedEvent> ReadEventFileBytes(std::string_view bytes);

// The window-list file's text: the lines, each ended by CR LF.
std::string WindowListText(const std::vector<std::string>& lines);
// The lines of a window-list file (each ended by CR LF, LF or CR alone); an empty text has none.
std::vector<std::string> ReadWindowListText(std::string_view text);
