// Tests of the dialog placement rule: centred on the owner while that fits the main window's monitor, else centred on the monitor.
#include <string>

#include <gtest/gtest.h>

#include "manager/dialogs/dialog_placement.h"

namespace {

struct PlacementCase {
    std::string Name;
    TScreenRect Owner;
    TScreenRect Monitor;
    int Width;
    int Height;
    TScreenPoint Expected;
};

TEST(DialogPlacement, CentresOnTheOwnerOrOnTheMainWindowsMonitor)
{
    // The numbers are left, top, right and bottom edges, not sizes: the second monitor begins at
    // 1280, where the first ends.
    const TScreenRect primary{0, 0, 1280, 1024};
    const TScreenRect right{1280, 0, 2560, 1024};
    // Centred on its owner, the first dialog starts at 100 + (400 - 200) / 2 = 200. Ending exactly
    // at 1280 or 1024 still fits; one pixel more on either axis moves both coordinates to the
    // monitor's centre, (1280 - 200) / 2 = 540 and (1024 - 100) / 2 = 462. A dialog larger than
    // the monitor is not clamped: (800 - 1000) / 2 = -100, so it overhangs both sides equally.
    const PlacementCase cases[] = {
        {"fits on the owner", {100, 100, 500, 400}, primary, 200, 100, {200, 200}},
        {"halves rounded down", {0, 0, 301, 201}, primary, 101, 51, {100, 75}},
        {"touches the right and bottom edges", {1080, 924, 1280, 1024}, primary, 200, 100, {1080, 924}},
        {"one pixel past the right edge", {1081, 0, 1281, 200}, primary, 200, 100, {540, 462}},
        {"one pixel past the bottom edge", {0, 925, 200, 1025}, primary, 200, 100, {540, 462}},
        {"owner partly left of and above the monitor", {-300, -200, 100, 100}, primary, 200, 100, {540, 462}},
        {"fits on a second monitor to the right", {1400, 100, 1800, 400}, right, 200, 100, {1500, 200}},
        {"owner on another monitor than the main window", {1400, 100, 1800, 400}, primary, 200, 100, {540, 462}},
        {"larger than the monitor", {0, 0, 800, 600}, {0, 0, 800, 600}, 1000, 700, {-100, -50}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TScreenPoint placed = DialogPosition(c.Owner, c.Monitor, c.Width, c.Height);
        EXPECT_EQ(placed.X, c.Expected.X);
        EXPECT_EQ(placed.Y, c.Expected.Y);
    }
}

} // namespace
