// The message window's placing rule: sizes that keep, "CENTER" exactly, the centred flag, and a reused window that keeps its place.
#include <gtest/gtest.h>

#include <string>

#include "desktop/message_placement.h"

namespace {

// Runs the placing rule as a pure calculation: a call's settings, the window's current place, the
// reused flag and the screen size go in, and a place comes out, with no window created. Each row
// changes one or two of these and compares all four numbers.
constexpr TScreenSize kScreen{1280, 1024};
// Left, top, width, height. The current place is passed for first windows too, because a setting
// that gives no usable size falls back to this width and height.
constexpr TWindowPlace kCurrent{300, 200, 273, 200};

// The four settings are text, as a script holds them, so that words, unset names and numbers can
// all be tried.
TMessageWindowCall Call(const std::string& width, const std::string& height, const std::string& left,
                        const std::string& top, bool centered = false, bool keepPosition = false)
{
    TMessageWindowCall call;
    call.Width = width;
    call.Height = height;
    call.Left = left;
    call.Top = top;
    call.Centered = centered;
    call.KeepPosition = keepPosition;
    return call;
}

TEST(MessagePlacementTest, SettingsGiveSizeAndPlace)
{
    // Centring uses the final size: (1280 - 273) / 2 = 503.5 gives 504 and (1024 - 51) / 2 = 486.5
    // gives 487, so halves go up. A position that is neither a number nor "CENTER" becomes 0. In
    // the kept and centred row the size stays 273 by 200, so the place is worked out from that and
    // not from 500 by 400.
    const struct {
        const char* name;
        TMessageWindowCall call;
        bool reused;
        TWindowPlace expected;
    } cases[] = {
        {"run-start settings", Call("273", "200", "CENTER", "CENTER"), false, {504, 412, 273, 200}},
        {"numbers", Call("400", "150", "40", "50"), false, {40, 50, 400, 150}},
        {"lower-case center is no centre", Call("273", "200", "center", "Center"), false, {0, 0, 273, 200}},
        {"a width that is no number keeps the width", Call("wide", "120", "10", "20"), false, {10, 20, 273, 120}},
        {"0 keeps the size", Call("0", "0", "10", "20"), false, {10, 20, 273, 200}},
        {"unset settings read as their own names", Call("%MSG_WIDTH%", "%MSG_HEIGHT%", "%MSG_XPOS%", "%MSG_YPOS%"),
         false, {0, 0, 273, 200}},
        {"centred in one direction", Call("100", "100", "CENTER", "7"), false, {590, 7, 100, 100}},
        {"the centred flag wins over positions", Call("101", "51", "10", "20", true), false, {590, 487, 101, 51}},
        {"negative positions", Call("273", "200", "-20", "-5"), false, {-20, -5, 273, 200}},
        // A reused window with MSG_MEMPOS keeps size and place; the centred flag still centres it.
        {"reused, kept", Call("500", "400", "0", "0", false, true), true, kCurrent},
        {"reused, kept and centred", Call("500", "400", "0", "0", true, true), true, {504, 412, 273, 200}},
        {"reused without MSG_MEMPOS", Call("500", "400", "1", "2"), true, {1, 2, 500, 400}},
        {"a first window with MSG_MEMPOS is placed", Call("500", "400", "1", "2", false, true), false,
         {1, 2, 500, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TWindowPlace place = PlaceMessageWindow(c.call, kCurrent, c.reused, kScreen);
        EXPECT_EQ(place.Left, c.expected.Left);
        EXPECT_EQ(place.Top, c.expected.Top);
        EXPECT_EQ(place.Width, c.expected.Width);
        EXPECT_EQ(place.Height, c.expected.Height);
    }
}

} // namespace
