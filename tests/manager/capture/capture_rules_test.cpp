// The capture tool's rules: the hot key's text from the setting and from the change dialog, the keys it refuses, the areas a drag or a window gives, the cut of the screen picture, and the names of the capture files.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "manager/capture/capture_rules.h"

namespace {

TEST(CaptureStatusText, OffersTheKeyOnlyWhenItIsRegistered)
{
    EXPECT_EQ(CaptureStatusText(CaptureKeyText(""), true),
              "Use Ctrl+Shift+F12 to invoke capture from another application - click here to change.");
    EXPECT_EQ(CaptureStatusText("Ctrl+Alt+K", false),
              "Ctrl+Alt+K is taken by another program - click here to choose another key.");
}

struct TKeyChoiceCase {
    const char* Field;
    const char* Key;  // the key the tool then uses; the current one is "Ctrl+Shift+F12"
    bool Refused;

    friend void PrintTo(const TKeyChoiceCase& c, std::ostream* out) { *out << '"' << c.Field << '"'; }
};

class ChooseCaptureKeyTest : public ::testing::TestWithParam<TKeyChoiceCase> {};

TEST_P(ChooseCaptureKeyTest, TakesTheFieldsKeyUnlessItTypesText)
{
    const TCaptureKeyChoice choice = ChooseCaptureKey(GetParam().Field, "Ctrl+Shift+F12");
    EXPECT_EQ(choice.Key, GetParam().Key);
    EXPECT_EQ(!choice.Refusal.empty(), GetParam().Refused) << choice.Refusal;
    if (GetParam().Refused) {
        EXPECT_NE(choice.Refusal.find(GetParam().Field), std::string::npos) << choice.Refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ChooseCaptureKeyTest,
    ::testing::Values(TKeyChoiceCase{"Ctrl+Alt+K", "Ctrl+Alt+K", false}, TKeyChoiceCase{"Alt+Space", "Alt+Space", false},
                      TKeyChoiceCase{"F5", "F5", false}, TKeyChoiceCase{"Shift+F24", "Shift+F24", false},
                      TKeyChoiceCase{"Pause", "Pause", false},
                      // An empty field keeps the key the tool had.
                      TKeyChoiceCase{"", "Ctrl+Shift+F12", false},
                      // Keys that type, alone or with Shift only, stay with the programs typed in.
                      TKeyChoiceCase{"A", "Ctrl+Shift+F12", true}, TKeyChoiceCase{"Shift+A", "Ctrl+Shift+F12", true},
                      TKeyChoiceCase{"Space", "Ctrl+Shift+F12", true}, TKeyChoiceCase{"Down", "Ctrl+Shift+F12", true},
                      TKeyChoiceCase{"Enter", "Ctrl+Shift+F12", true}));

struct TAreaCase {
    const char* Name;
    int32_t X1, Y1, X2, Y2;
    TCaptureArea Area;

    friend void PrintTo(const TAreaCase& c, std::ostream* out) { *out << c.Name; }
};

class AreaBetweenTest : public ::testing::TestWithParam<TAreaCase> {};

TEST_P(AreaBetweenTest, TheDragMarksTheAreaBetweenItsPointsOnTheScreen)
{
    const TAreaCase& c = GetParam();
    EXPECT_EQ(AreaBetween(c.X1, c.Y1, c.X2, c.Y2, 1280, 1024), c.Area) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, AreaBetweenTest,
    ::testing::Values(TAreaCase{"down and right", 100, 50, 300, 250, {100, 50, 200, 200}},
                      TAreaCase{"up and left", 300, 250, 100, 50, {100, 50, 200, 200}},
                      TAreaCase{"down and left", 300, 50, 100, 250, {100, 50, 200, 200}},
                      TAreaCase{"one pixel", 10, 10, 11, 11, {10, 10, 1, 1}},
                      TAreaCase{"a click", 10, 10, 10, 10, {}}, TAreaCase{"a line", 10, 10, 200, 10, {}},
                      TAreaCase{"past the left and top", -20, -30, 10, 10, {0, 0, 10, 10}},
                      TAreaCase{"past the right and bottom", 1270, 1000, 1400, 1100, {1270, 1000, 10, 24}},
                      TAreaCase{"off the screen", 1300, 10, 1400, 20, {}}));

TEST(AreaOnScreen, AWindowBeyondTheScreenKeepsItsPartOnIt)
{
    EXPECT_EQ(AreaOnScreen(-4, -4, 1284, 1028, 1280, 1024), (TCaptureArea{0, 0, 1280, 1024}));
    EXPECT_TRUE(AreaOnScreen(-3000, 0, -2000, 100, 1280, 1024).Empty());
    // Far-off bounds of a window do not wrap around.
    EXPECT_EQ(AreaOnScreen(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1280, 1024), (TCaptureArea{0, 0, 1280, 1024}));
}

TEST(CropImage, TakesTheAreasRowsOutOfTheScreen)
{
    // A 4 x 3 screen whose pixel (x, y) holds 10 * y + x.
    TBitmapImage screen{4, 3, {}};
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x) screen.Pixels.push_back(10 * y + x);
    const TBitmapImage part = CropImage(screen, {1, 1, 3, 2});
    EXPECT_EQ(part.Width, 3);
    EXPECT_EQ(part.Height, 2);
    EXPECT_EQ(part.Pixels, (std::vector<uint32_t>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(CropImage(screen, {0, 0, 4, 3}).Pixels, screen.Pixels);
}

// The rules that make one text of another: the key's shown text, the bitmap name, the following file.
struct TTextCase {
    const char* Rule;
    std::string (*Apply)(const std::string&);
    const char* Given;
    const char* Made;

    friend void PrintTo(const TTextCase& c, std::ostream* out) { *out << c.Rule << "(" << c.Given << ")"; }
};

TTextCase Key(const char* stored, const char* shown) { return {"CaptureKeyText", CaptureKeyText, stored, shown}; }
TTextCase BitmapName(const char* given, const char* made)
{
    return {"WithBitmapExtension", WithBitmapExtension, given, made};
}
TTextCase Following(const char* given, const char* made)
{
    return {"FollowingCaptureFile", FollowingCaptureFile, given, made};
}

class TextRuleTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TextRuleTest, MakesItsText) { EXPECT_EQ(GetParam().Apply(GetParam().Given), GetParam().Made); }

// The stored key is shown in one spelling, or the default stands for it.
INSTANTIATE_TEST_SUITE_P(Keys, TextRuleTest,
                         ::testing::Values(Key("", "Ctrl+Shift+F12"), Key("ctrl+alt+k", "Ctrl+Alt+K"),
                                           Key("Shift+Ctrl+F12", "Ctrl+Shift+F12"), Key("F9", "F9"),
                                           Key("Ctrl+Ctrl+K", "Ctrl+Shift+F12"), Key("no key at all", "Ctrl+Shift+F12")));

// What is written as a bitmap is named as one.
INSTANTIATE_TEST_SUITE_P(BitmapNames, TextRuleTest,
                         ::testing::Values(BitmapName("C:\\pics\\button.bmp", "C:\\pics\\button.bmp"),
                                           BitmapName("C:\\pics\\button.BMP", "C:\\pics\\button.BMP"),
                                           BitmapName("C:\\pics\\button", "C:\\pics\\button.bmp"),
                                           BitmapName("C:\\pics\\button.png", "C:\\pics\\button.png.bmp"),
                                           BitmapName("C:\\pics.old\\button", "C:\\pics.old\\button.bmp")));

// The number before the extension is counted up; a number of the folder is not the file's.
INSTANTIATE_TEST_SUITE_P(FollowingNames, TextRuleTest,
                         ::testing::Values(Following("C:\\data\\Capture1.bmp", "C:\\data\\Capture2.bmp"),
                                           Following("C:\\data\\Capture9.bmp", "C:\\data\\Capture10.bmp"),
                                           Following("C:\\data\\Capture09.bmp", "C:\\data\\Capture10.bmp"),
                                           Following("C:\\data\\shot.bmp", "C:\\data\\shot1.bmp"),
                                           Following("C:\\data7\\shot.bmp", "C:\\data7\\shot1.bmp"),
                                           Following("C:\\data\\7.bmp", "C:\\data\\8.bmp"), Following("shot", "shot1")));

TEST(FreeCaptureFile, SkipsTheFilesThatAreThere)
{
    const std::set<std::string> there{"C:\\data\\Capture1.bmp", "C:\\data\\Capture2.bmp"};
    const auto exists = [&there](const std::string& path) { return there.contains(path); };
    EXPECT_EQ(FreeCaptureFile("C:\\data\\Capture1.bmp", exists), "C:\\data\\Capture3.bmp");
    EXPECT_EQ(FreeCaptureFile("C:\\data\\shot.bmp", exists), "C:\\data\\shot.bmp");
    EXPECT_EQ(FreeCaptureFile("C:\\data\\shot.bmp", [](const std::string&) { return true; }), std::nullopt);
    EXPECT_EQ(FirstCaptureFile("C:\\data"), "C:\\data\\Capture1.bmp");
}

} // namespace
