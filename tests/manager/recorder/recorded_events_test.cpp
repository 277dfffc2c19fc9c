// Tests of the recording buffer (markers, times, a full and a paused buffer) and of the event and window-list files as bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "manager/recorder/recorded_events.h"

namespace {

using namespace std::string_literals;

// Tests tell events apart by key and time; the other two values stay zero.
TRecordedEvent KeyDown(uint32_t virtualKey, uint32_t time) { return {RecordedMessage::KeyDown, virtualKey, 0, time, 0}; }

// Only the message is set, so comparing with a stored marker also checks that the buffer leaves
// the marker's other fields at their defaults, its time included.
constexpr TRecordedEvent kMarker {.Message = RecordedMessage::WindowMarker};

// The windows a test's desktop holds, and how often the buffer asked about one.
class FakeDesktop {
public:
    explicit FakeDesktop(std::map<uintptr_t, TForegroundView> windows) : windows_(std::move(windows)) {}

    // The returned function refers to this desktop, which must outlive it. Asking about a window
    // that is not in the map throws, so an unexpected question fails the test.
    TRecordBuffer::TDescribeWindow Describer()
    {
        return [this](uintptr_t window) {
            ++described_;
            return windows_.at(window);
        };
    }
    int Described() const { return described_; }

private:
    std::map<uintptr_t, TForegroundView> windows_;
    int described_ = 0;
};

// A marker goes in just before the first event of a newly noted window. Minimised windows, empty
// titles and the two unnoted titles get none, though their events are still stored.
TEST(RecordBuffer, MarksOnlyAChangeToAWindowWorthNoting)
{
    FakeDesktop desktop({
        {1, {.Title = "Start window"}},
        {2, {.Title = "Doc: a.txt - Editor", .Edges = {.Left = -8, .Top = 20, .Right = 800, .Bottom = 600}}},
        {3, {.Minimised = true, .Title = "Minimised"}},
        {4, {.Title = ""}},
        {5, {.Title = std::string(kUnnotedTitleDesktop)}},
        {6, {.Title = std::string(kUnnotedTitleStop)}},
        {7, {.Title = "Shift-Esc To Stop!"}},
    });
    // The arguments are the speed, the tick count at the start and the window then in front.
    // Window 1 is therefore no change and gets no marker.
    TRecordBuffer buffer(0, 0, 1);
    const auto describe = desktop.Describer();
    // The window each event comes in; 1 is the one in front at the start.
    for (const uintptr_t window : {1, 2, 2, 3, 4, 5, 6, 2, 7})
        ASSERT_TRUE(buffer.Add(KeyDown('A', 100), window, describe));

    // The six events after the first marker are two in window 2 and one each in windows 3 to 6.
    // Returning to window 2 gives a second marker, since the unnoted windows in between count as
    // changes.
    const std::vector<TRecordedEvent> expected {
        KeyDown('A', 100), kMarker, KeyDown('A', 100), KeyDown('A', 100), KeyDown('A', 100), KeyDown('A', 100),
        KeyDown('A', 100), KeyDown('A', 100), kMarker, KeyDown('A', 100), kMarker, KeyDown('A', 100),
    };
    EXPECT_EQ(buffer.Records(), expected);
    // There is one line for each marker, in the same order, with repeats kept. The numbers after
    // the title are left, right, top and bottom; the title may itself contain colons.
    EXPECT_EQ(buffer.WindowLines(),
              (std::vector<std::string> {"Doc: a.txt - Editor:-8:800:20:600", "Doc: a.txt - Editor:-8:800:20:600",
                                         "Shift-Esc To Stop!:0:0:0:0"}));
    // The nine events hold seven changes: the first event is in the starting window and the third
    // stays in window 2.
    EXPECT_EQ(desktop.Described(), 7) << "a window is described only when the foreground changed";
}

// A stored time is the event's time minus the start, plus the speed times the record's index, in
// unsigned 32-bit arithmetic. For the first event 0x10 - 0xFFFFFFF0 wraps to 0x20.
TEST(RecordBuffer, TimesCountFromTheStartWithTheSpeedPerRecordModulo2To32)
{
    FakeDesktop desktop({{2, {.Title = "Other"}}});
    // The tick count wraps during the recording; the speed is negative.
    TRecordBuffer buffer(-3, 0xFFFFFFF0u, 1);
    ASSERT_TRUE(buffer.Add(KeyDown('A', 0x10), 1, desktop.Describer()));
    ASSERT_TRUE(buffer.Add(KeyDown('B', 0x30), 1, desktop.Describer()));
    ASSERT_TRUE(buffer.Add(KeyDown('C', 0x50), 2, desktop.Describer()));  // after a marker: index 3

    // Markers take an index too: C is record 3, so its 0x60 loses 3 * 3 = 9, while the marker
    // keeps time zero.
    const std::vector<TRecordedEvent> expected {KeyDown('A', 0x20), KeyDown('B', 0x40 - 3), kMarker, KeyDown('C', 0x60 - 9)};
    EXPECT_EQ(buffer.Records(), expected);
}

TEST(RecordBuffer, AFullBufferStoresNothingMoreAndCountsWhatItDrops)
{
    FakeDesktop desktop({{2, {.Title = "Other"}}});
    TRecordBuffer buffer(0, 0, 1);
    // Taken before the first event, so finding the same address later shows that no growth moved
    // the records.
    const TRecordedEvent* storage = buffer.Records().data();
    for (size_t index = 0; index + 1 < kRecordBufferCapacity; ++index)
        ASSERT_TRUE(buffer.Add(KeyDown('A', 1), 1, desktop.Describer()));
    EXPECT_EQ(buffer.Records().data(), storage) << "the room is reserved once";

    // One place is left, but the event needs its window's marker too.
    EXPECT_FALSE(buffer.Add(KeyDown('B', 2), 2, desktop.Describer()));
    // The buffer counts as full: no event is stored without the marker of its window.
    EXPECT_FALSE(buffer.Add(KeyDown('C', 3), 2, desktop.Describer()));
    // Window 1 would need no marker and one place is free, yet the event is refused: once full,
    // the buffer stays full.
    EXPECT_FALSE(buffer.Add(KeyDown('D', 4), 1, desktop.Describer()));

    EXPECT_EQ(buffer.Records().size(), kRecordBufferCapacity - 1);
    EXPECT_EQ(buffer.Dropped(), 3u);
    // The refused marker leaves no line behind, so window lines and markers still match in number.
    EXPECT_TRUE(buffer.WindowLines().empty());
    EXPECT_EQ(desktop.Described(), 1);
}

TEST(RecordBuffer, FillsToItsRoomExactly)
{
    // No window is listed because the foreground never changes, and any description asked for
    // would throw.
    FakeDesktop desktop({});
    TRecordBuffer buffer(0, 0, 1);
    for (size_t index = 0; index < kRecordBufferCapacity; ++index)
        ASSERT_TRUE(buffer.Add(KeyDown('A', 1), 1, desktop.Describer()));
    EXPECT_FALSE(buffer.Add(KeyDown('A', 1), 1, desktop.Describer()));
    EXPECT_EQ(buffer.Records().size(), kRecordBufferCapacity);
    EXPECT_EQ(buffer.Dropped(), 1u);
}

// Add returns false both when paused and when full; only the count of dropped events tells the two
// apart.
TEST(RecordBuffer, WhilePausedNothingIsStoredNorDropped)
{
    FakeDesktop desktop({{2, {.Title = "System dialog"}}});
    TRecordBuffer buffer(0, 0, 1);
    buffer.SetPaused(true);
    EXPECT_FALSE(buffer.Add(KeyDown('A', 1), 2, desktop.Describer()));
    buffer.SetPaused(false);
    // The paused event's window was not remembered: otherwise this one would count as a change
    // back to window 1, which the desktop does not hold.
    ASSERT_TRUE(buffer.Add(KeyDown('B', 2), 1, desktop.Describer()));

    EXPECT_EQ(buffer.Records(), std::vector<TRecordedEvent> {KeyDown('B', 2)});
    EXPECT_EQ(buffer.Dropped(), 0u);
    EXPECT_EQ(desktop.Described(), 0);
}

TEST(EventFile, RecordsAreFiveLittleEndianFieldsBackToBack)
{
    // The last two fields of the first record have four different bytes each, so a wrong byte
    // order shows. 0xFFFFFFFB is -5 as a signed value and must come back unchanged.
    const std::vector<TRecordedEvent> records {
        {0x0100, 0x41, 0x001E0001, 0x01020304, 0xA0B0C0D0},
        {RecordedMessage::MouseMove, 0xFFFFFFFB, 300, 0xFFFFFFFF, 0},
        kMarker,
    };
    const std::string bytes = EventFileBytes(records);
    ASSERT_EQ(bytes.size(), 3 * kRecordedEventSize);
    // The s suffix keeps the length of the literal; as a plain C string it would end at its first
    // zero byte.
    EXPECT_EQ(bytes.substr(0, kRecordedEventSize),
              "\x00\x01\x00\x00" "\x41\x00\x00\x00" "\x01\x00\x1E\x00" "\x04\x03\x02\x01" "\xD0\xC0\xB0\xA0"s);
    EXPECT_EQ(ReadEventFileBytes(bytes), records);
    EXPECT_EQ(ReadEventFileBytes(bytes + "\x01\x02\x03\x04\x05\x06\x07"s), records) << "a partial record is left out";
    // One byte short of a single record gives no records at all.
    EXPECT_TRUE(ReadEventFileBytes(bytes.substr(0, kRecordedEventSize - 1)).empty());
}

TEST(WindowListFile, LinesEndWithCrLfAndReadBackWhateverTheirEnd)
{
    const std::vector<std::string> lines {"Doc: a.txt - Editor:-8:800:20:600", "Other:0:10:0:10"};
    // The last line gets its CR LF as well, so the text can be extended by adding lines.
    EXPECT_EQ(WindowListText(lines), "Doc: a.txt - Editor:-8:800:20:600\r\nOther:0:10:0:10\r\n");
    EXPECT_EQ(ReadWindowListText(WindowListText(lines)), lines);
    // Reading accepts a bare LF and a last line without an end.
    EXPECT_EQ(ReadWindowListText("Doc: a.txt - Editor:-8:800:20:600\nOther:0:10:0:10"), lines);
    // Empty text means no lines, not one empty line, so an empty list survives writing and
    // reading.
    EXPECT_TRUE(ReadWindowListText("").empty());
    EXPECT_EQ(WindowListText({}), "");
}

} // namespace
