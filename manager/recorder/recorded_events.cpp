// The recording buffer the input hook fills, and the event and window-list files as bytes.
#include "manager/recorder/recorded_events.h"

#include <array>
#include <optional>

#include "manager/library/text_lines.h"

namespace {

// Whether the recorder gives a window of its own a window-list line: the desktop, the host form,
// minimised windows and untitled ones tell the script nothing it could wait for.
bool IsNotedWorthy(const TForegroundView& window)
{
    return !window.Minimised && !window.Title.empty() && window.Title != kUnnotedTitleStop &&
           window.Title != kUnnotedTitleDesktop;
}

constexpr TRecordedEvent kWindowMarker {.Message = RecordedMessage::WindowMarker};

void AppendLittleEndian(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

uint32_t ReadLittleEndian(std::string_view bytes)
{
    uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(index)]);
    return value;
}

} // namespace

TRecordBuffer::TRecordBuffer(int32_t speed, uint32_t startTick, uintptr_t foreground)
    : speed_(speed), startTick_(startTick), noted_(foreground)
{
    records_.reserve(kRecordBufferCapacity);
}

bool TRecordBuffer::Add(TRecordedEvent event, uintptr_t foreground, const TDescribeWindow& describe)
{
    if (paused_) return false;
    // Once an event found no room the buffer counts as full, so that no later event is stored without
    // the marker of its window and no window is described again for each dropped event.
    if (dropped_ > 0 || records_.size() >= kRecordBufferCapacity) {
        ++dropped_;
        return false;
    }
    std::optional<TForegroundView> window;
    if (foreground != noted_) window = describe(foreground);
    const bool markerDue = window && IsNotedWorthy(*window);
    if (records_.size() + (markerDue ? 2 : 1) > kRecordBufferCapacity) {
        ++dropped_;
        return false;
    }
    noted_ = foreground;
    if (markerDue) {
        windowLines_.push_back(WindowListLine(*window));
        records_.push_back(kWindowMarker);
    }
    // Unsigned arithmetic wraps as the tick count does; the speed's share is taken modulo 2^32 too.
    const auto speedShare = static_cast<uint32_t>(static_cast<int64_t>(speed_) * static_cast<int64_t>(records_.size()));
    event.Time = event.Time - startTick_ + speedShare;
    records_.push_back(event);
    return true;
}

std::string WindowListLine(const TForegroundView& window)
{
    const TWindowEdges& edges = window.Edges;
    return window.Title + ":" + std::to_string(edges.Left) + ":" + std::to_string(edges.Right) + ":" +
           std::to_string(edges.Top) + ":" + std::to_string(edges.Bottom);
}

std::string EventFileBytes(const std::vector<TRecordedEvent>& records)
{
    std::string bytes;
    bytes.reserve(records.size() * kRecordedEventSize);
    for (const TRecordedEvent& record : records) {
        for (const uint32_t field : {record.Message, record.ParamL, record.ParamH, record.Time, record.Window})
            AppendLittleEndian(bytes, field);
    }
    return bytes;
}

std::vector<TRecordedEvent> ReadEventFileBytes(std::string_view bytes)
{
    std::vector<TRecordedEvent> records;
    records.reserve(bytes.size() / kRecordedEventSize);
    for (; bytes.size() >= kRecordedEventSize; bytes.remove_prefix(kRecordedEventSize)) {
        std::array<uint32_t, 5> fields {};
        for (size_t index = 0; index < fields.size(); ++index) fields[index] = ReadLittleEndian(bytes.substr(index * 4));
        records.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return records;
}

std::string WindowListText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

std::vector<std::string> ReadWindowListText(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitTextLines(text);
    return {lines.begin(), lines.end()};
}
