// Tests of the main window's placement: at start, shown from the tray, brought back to the desktop, saved at exit.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "manager/settings/memory_settings_store.h"
#include "manager/program/window_placement.h"

namespace {

using TStored = std::initializer_list<std::pair<const char*, const char*>>;

// The four numbers are left, top, width and height. A window of 580 by 400 centred here stands at
// (1280 - 580) / 2 = 350 and (1024 - 400) / 2 = 312, the numbers that recur in the tables below.
const TScreenArea kMonitor{0, 0, 1280, 1024};

// Puts the settings in the user hive as text. The explicit std::string gives each value the type
// that StoredTexts takes out again with std::get.
TMemorySettingsStore StoreWith(TStored stored)
{
    TMemorySettingsStore store;
    for (const auto& [name, text] : stored) store.Store(TSettingsHive::User, name, std::string(text));
    return store;
}

// Every setting the store holds, by name, as text.
std::map<std::string, std::string> StoredTexts(const TMemorySettingsStore& store)
{
    std::map<std::string, std::string> texts;
    // A name the store lacks stays out of the map, so comparing whole maps also proves that a
    // setting was not written. Names outside this list are not looked up: a new setting has to be
    // added here, or those comparisons will not notice it. A value held as something other than
    // text makes std::get throw, which fails the test.
    for (const char* name : {"StartMin", "CloseButtonMinimizes", "Height", "Width", "Top", "Left", "Split", "MainMax"})
        if (const auto value = store.Stored(TSettingsHive::User, name)) texts[name] = std::get<std::string>(*value);
    return texts;
}

// A field that a row's expected placement does not name keeps the default of TStartPlacement and
// is compared all the same.
struct StartCase {
    const char* name;
    // An initializer_list does not own its pairs. They live as long as the table because the rows
    // are braced in place; a row built in a helper function and returned would point at pairs that
    // are gone.
    TStored stored;
    bool hasParameters;
    bool trayIcon;
    TScreenArea monitor;
    TStartPlacement expected;
};

// A missing StartMin, the text "1" or a parameter starts the window minimised. With a tray icon
// that means hidden and borderless, centred as a mere point at 1280 / 2 = 640 and 1024 / 2 = 512.
// Without a tray icon the window keeps its border and size and starts iconic instead, so that the
// user can still reach it.
TEST(StartPlacement, FollowsTheSettingsTheParametersAndTheTray)
{
    // The origin has to be added after centring: 100 + (800 - 580) / 2 = 210 and 50 + (600 - 400)
    // / 2 = 150.
    const TScreenArea offset{100, 50, 800, 600};
    // A stored place counts here even when it reads as 0: Top "abc" gives 0, while the missing
    // Left beside it is centred at 350. PlacementForShow treats 0 differently, as its own table
    // shows.
    const StartCase cases[] = {
        {"first start: minimised to the tray, centred", {}, false, true, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Borderless = true, .Left = 640, .Top = 512, .Hidden = true}},
        {"shown at start: default size centred", {{"StartMin", "0"}}, false, true, kMonitor,
         {.CloseMinimises = true, .Left = 350, .Top = 312, .Width = 580, .Height = 400}},
        {"centred on a monitor away from the origin", {{"StartMin", "0"}}, false, true, offset,
         {.CloseMinimises = true, .Left = 210, .Top = 150, .Width = 580, .Height = 400}},
        {"any text but 1 shows it; stored place and size",
         {{"StartMin", "2"}, {"CloseButtonMinimizes", "0"}, {"Height", "500"}, {"Width", "600"}, {"Top", "10"},
          {"Left", "-20"}},
         false, true, kMonitor, {.Left = -20, .Top = 10, .Width = 600, .Height = 500}},
        {"text that is no number counts as 0", {{"StartMin", "0"}, {"Height", "abc"}, {"Top", "abc"}}, false, true,
         kMonitor, {.CloseMinimises = true, .Left = 350, .Top = 0, .Width = 580, .Height = 0}},
        {"a parameter starts it minimised", {{"StartMin", "0"}, {"Top", "10"}}, true, true, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Borderless = true, .Left = 640, .Top = 10, .Hidden = true}},
        {"no tray: iconic, centred across whatever Left says", {{"StartMin", "0"}, {"Left", "20"}}, false, false,
         kMonitor, {.CloseMinimises = true, .Left = 350, .Top = 312, .Width = 580, .Height = 400, .StartIconic = true}},
        {"no tray, minimised: iconic in its own size, not hidden", {{"Left", "20"}}, false, false, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Left = 350, .Top = 312, .Width = 580, .Height = 400,
          .StartIconic = true}},
        {"no tray, a parameter: the same", {{"StartMin", "0"}}, true, false, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Left = 350, .Top = 312, .Width = 580, .Height = 400,
          .StartIconic = true}},
        {"split 0 counts as 1", {{"Split", "0"}}, false, true, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Borderless = true, .Left = 640, .Top = 512, .Hidden = true,
          .SplitWidth = 1}},
        {"split of text counts as 1", {{"Split", "wide"}}, false, true, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Borderless = true, .Left = 640, .Top = 512, .Hidden = true,
          .SplitWidth = 1}},
        {"split stored", {{"Split", "220"}}, false, true, kMonitor,
         {.StartMinimised = true, .CloseMinimises = true, .Borderless = true, .Left = 640, .Top = 512, .Hidden = true,
          .SplitWidth = 220}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, since ResetFormPosition writes missing defaults into it and
        // they would leak into the next row.
        TMemorySettingsStore store = StoreWith(c.stored);
        const TStartPlacement placed = ResetFormPosition(store, c.hasParameters, c.trayIcon, c.monitor);
        EXPECT_EQ(placed.StartMinimised, c.expected.StartMinimised);
        EXPECT_EQ(placed.CloseMinimises, c.expected.CloseMinimises);
        EXPECT_EQ(placed.Borderless, c.expected.Borderless);
        EXPECT_EQ(placed.Left, c.expected.Left);
        EXPECT_EQ(placed.Top, c.expected.Top);
        EXPECT_EQ(placed.Width, c.expected.Width);
        EXPECT_EQ(placed.Height, c.expected.Height);
        EXPECT_EQ(placed.Hidden, c.expected.Hidden);
        EXPECT_EQ(placed.StartIconic, c.expected.StartIconic);
        EXPECT_EQ(placed.SplitWidth, c.expected.SplitWidth);
    }
}

// Just the two switches are written on a first start; size, place and split stay absent, so their
// defaults are worked out again at the next start.
TEST(StartPlacement, TheFirstStartWritesItsDefaultsAndLaterStartsKeepTheirs)
{
    TMemorySettingsStore first;
    ResetFormPosition(first, false, true, kMonitor);
    // The extra parentheses keep the macro from splitting the braced map at its commas.
    EXPECT_EQ(StoredTexts(first), (std::map<std::string, std::string>{{"CloseButtonMinimizes", "1"}, {"StartMin", "1"}}));

    TMemorySettingsStore later = StoreWith({{"StartMin", "0"}, {"CloseButtonMinimizes", "0"}});
    // Started with a parameter, which minimises this run, yet the stored StartMin must stay "0":
    // the parameter must not change later starts.
    ResetFormPosition(later, true, true, kMonitor);
    EXPECT_EQ(StoredTexts(later), (std::map<std::string, std::string>{{"CloseButtonMinimizes", "0"}, {"StartMin", "0"}}));
}

// The shrunk flag stands for a window that has lost its normal size, so showing it has to give the
// size back.
struct ShowCase {
    const char* name;
    TStored stored;
    bool shrunk;
    TShowPlacement expected;
};

// MainMax "1" leaves the place out altogether. Otherwise a missing or zero coordinate is centred
// by the size read from the store, while a negative one such as -20 is kept. With Height "abc" the
// height is 0, so the top becomes (1024 - 0) / 2 = 512 instead of 312.
TEST(ShowPlacement, ResizesAShrunkWindowAndPlacesItUnlessMaximised)
{
    const ShowCase cases[] = {
        {"shrunk, nothing stored: default size centred", {}, true,
         {.Resize = true, .Left = 350, .Top = 312, .Width = 580, .Height = 400}},
        {"stored place and size", {{"Top", "10"}, {"Left", "-20"}, {"Height", "500"}, {"Width", "600"}}, true,
         {.Resize = true, .Left = -20, .Top = 10, .Width = 600, .Height = 500}},
        {"not shrunk: no resize", {{"Top", "10"}, {"Left", "20"}}, false,
         {.Left = 20, .Top = 10, .Width = 580, .Height = 400}},
        {"a place of 0 is centred", {{"Top", "0"}, {"Left", "0"}}, false,
         {.Left = 350, .Top = 312, .Width = 580, .Height = 400}},
        {"a height of text counts as 0", {{"Height", "abc"}}, true,
         {.Resize = true, .Left = 350, .Top = 512, .Width = 580, .Height = 0}},
        {"maximised: no place", {{"MainMax", "1"}, {"Top", "10"}}, true,
         {.Maximised = true, .Resize = true, .Width = 580, .Height = 400}},
        {"only 1 maximises", {{"MainMax", "True"}, {"Top", "10"}, {"Left", "20"}}, false,
         {.Left = 20, .Top = 10, .Width = 580, .Height = 400}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemorySettingsStore store = StoreWith(c.stored);
        const TShowPlacement placed = PlacementForShow(store, c.shrunk, kMonitor);
        EXPECT_EQ(placed.Maximised, c.expected.Maximised);
        EXPECT_EQ(placed.Resize, c.expected.Resize);
        EXPECT_EQ(placed.Left, c.expected.Left);
        EXPECT_EQ(placed.Top, c.expected.Top);
        // The size matters only together with Resize, so the sizes written in rows without it are
        // not compared.
        if (c.expected.Resize) {
            EXPECT_EQ(placed.Width, c.expected.Width);
            EXPECT_EQ(placed.Height, c.expected.Height);
        }
    }
}

// Only the top left corner decides, and the two axes are judged apart. The edge itself still
// counts as on the desktop: left 1280 stays, 1281 is centred at 350 while the top keeps its 200. A
// window hanging partly over the right or bottom edge is left alone.
TEST(KeepOnDesktop, BringsBackAWindowThatLeftTheDesktop)
{
    struct Case {
        const char* name;
        TScreenArea window;
        int left;
        int top;
    };
    const Case cases[] = {
        {"on the desktop", {100, 200, 580, 400}, 100, 200},
        {"partly off the right and bottom edges", {1000, 900, 580, 400}, 1000, 900},
        {"left edge on the desktop's width", {1280, 200, 580, 400}, 1280, 200},
        {"right of the desktop", {1281, 200, 580, 400}, 350, 200},
        {"left of 0", {-1, 200, 580, 400}, 350, 200},
        {"below the desktop", {100, 1025, 580, 400}, 100, 312},
        {"above 0", {100, -5, 580, 400}, 100, 312},
        {"off both ways", {5000, -5000, 580, 400}, 350, 312},
    };
    const TScreenArea desktop{0, 0, 1280, 1024};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TScreenArea kept = KeepOnDesktop(c.window, desktop);
        EXPECT_EQ(kept.Left, c.left);
        EXPECT_EQ(kept.Top, c.top);
        // The size must come back unchanged even when the window is moved.
        EXPECT_EQ(kept.Width, c.window.Width);
        EXPECT_EQ(kept.Height, c.window.Height);
    }
}

TEST(SaveWindowPlacement, WritesWhatTheNextStartReads)
{
    using TTexts = std::map<std::string, std::string>;
    // The bounds are left, top, width and height, while the expected texts list Top before Left;
    // the map sorts by name, so their order does not matter.
    struct Case {
        const char* name;
        bool placeOfItsOwn;
        bool maximised;
        TScreenArea bounds;
        TTexts expected;
    };
    // Place and size are written for a window that has a place of its own and is not maximised;
    // the split is written in all four rows. A window at 0,0 leaves Top and Left out, which fits
    // PlacementForShow, where a missing place and a place of 0 are both centred.
    const Case cases[] = {
        {"a normal window", true, false, {20, 10, 600, 500},
         {{"Top", "10"}, {"Left", "20"}, {"Height", "500"}, {"Width", "600"}, {"MainMax", "0"}, {"Split", "180"}}},
        {"a window at 0,0 writes no place", true, false, {0, 0, 600, 500},
         {{"Height", "500"}, {"Width", "600"}, {"MainMax", "0"}, {"Split", "180"}}},
        {"maximised: no place or size", true, true, {20, 10, 600, 500}, {{"MainMax", "1"}, {"Split", "180"}}},
        {"a place not its own: the split only", false, false, {640, 512, 0, 0}, {{"Split", "180"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting empty makes an absent name mean that this call did not write it.
        TMemorySettingsStore store;
        SaveWindowPlacement(store, c.placeOfItsOwn, c.maximised, c.bounds, 180);
        EXPECT_EQ(StoredTexts(store), c.expected);
    }
}

// Joins the two halves through the store alone, so a setting name or text format changed on one
// side only fails here. Passing true for shrunk asks for the size as well as the place.
TEST(SaveWindowPlacement, AWindowSavedAndShownAgainComesBackToItsPlace)
{
    TMemorySettingsStore store;
    SaveWindowPlacement(store, true, false, {20, 10, 600, 500}, 180);
    const TShowPlacement shown = PlacementForShow(store, true, kMonitor);
    EXPECT_FALSE(shown.Maximised);
    EXPECT_EQ(shown.Left, 20);
    EXPECT_EQ(shown.Top, 10);
    EXPECT_EQ(shown.Width, 600);
    EXPECT_EQ(shown.Height, 500);
}

} // namespace
