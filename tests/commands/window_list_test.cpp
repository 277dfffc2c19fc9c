// The window list's lines and the walks of FindWindowWithText and GetWindowText over a small desktop.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/window_list.h"

namespace {

TListedWindow Top(int32_t handle, const char* className, const char* text) { return {handle, true, className, text}; }
TListedWindow Child(int32_t handle, const char* className, const char* text) { return {handle, false, className, text}; }

// Two titled windows with children, a window without a title whose child has a text, a window
// whose only child has no text, and a second window of the first title.
const std::vector<TListedWindow> kDesktop = {
    Top(100, "Notepad", "Untitled - Notepad"),
    Child(101, "Edit", "first line"),
    Child(102, "msctls_statusbar32", "Ln 1"),
    Top(200, "KolvexTestWindow", "Report"),
    Child(201, "Button", "OK"),
    Child(202, "Static", ""),
    Child(203, "Button", "Cancel"),
    Top(300, "Shell_TrayWnd", ""),
    Child(301, "TrayClockWClass", "12:00"),
    Top(400, "KolvexTestWindow", "Empty"),
    Child(401, "Static", ""),
    Top(500, "KolvexTestWindow", "Report"),
    Child(501, "Static", "second report"),
};

TEST(WindowListLine, NamesTheKindHandleClassAndQuotedText)
{
    struct Case {
        TListedWindow window;
        const char* expected;
    };
    const Case cases[] = {
        {Top(100, "Notepad", "Untitled - Notepad"), "PARENT:100 - Notepad \"Untitled - Notepad\""},
        {Child(-5, "Edit", "a \"quoted\" text"), "CHILD:-5 - Edit \"a \"quoted\" text\""},
        {Child(7, "", "no class"), "CHILD:7 -  \"no class\""},
        {Top(300, "Shell_TrayWnd", ""), ""},
        {Child(202, "Static", ""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WindowListLine(c.window), c.expected);
    }
}

TEST(FindOwnerOfChildText, GivesTheTopLevelWindowOfTheFirstMatchingChildLine)
{
    struct Case {
        const char* text;
        std::optional<int32_t> ownerHandle;
        const char* ownerTitle;
    };
    const Case cases[] = {
        {"first line", 100, "Untitled - Notepad"},
        {"CANCEL", 200, "Report"},
        // The class name and the handle are part of the line.
        {"statusbar", 100, "Untitled - Notepad"},
        {"203 - button", 200, "Report"},
        // The first match in the system's order wins.
        {"button", 200, "Report"},
        {"report", 500, "Report"},
        // The owner of a child is the window above it, also without a title of its own.
        {"12:00", 300, ""},
        // Top-level titles are not searched; children without a text give no line.
        {"Untitled", std::nullopt, ""},
        {"\"\"", std::nullopt, ""},
        {"Static \"\"", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"missing", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TOwnerWindow> owner = FindOwnerOfChildText(kDesktop, c.text);
        ASSERT_EQ(owner.has_value(), c.ownerHandle.has_value());
        if (!owner) continue;
        EXPECT_EQ(owner->Handle, *c.ownerHandle);
        EXPECT_EQ(owner->Title, c.ownerTitle);
    }
}

TEST(CollectChildTexts, JoinsTheChildTextsOfTheChosenWindow)
{
    struct Case {
        const char* name;
        TOwnerChoice choice;
        const char* expected;
    };
    const Case cases[] = {
        {"by title", {false, 0, "Untitled - Notepad"}, "first line\r\nLn 1"},
        // Children without a text are left out; the next top-level window ends the collection.
        {"first of two windows of one title", {false, 0, "Report"}, "OK\r\nCancel"},
        {"letter case counts", {false, 0, "report"}, ""},
        {"a part of the title", {false, 0, "Untitled"}, ""},
        {"only children without text", {false, 0, "Empty"}, ""},
        {"by handle", {true, 500, ""}, "second report"},
        {"by handle of a window without a title", {true, 300, ""}, "12:00"},
        {"a handle that is no top-level window", {true, 101, ""}, ""},
        // An empty title names no window, not even one without a title.
        {"no title", {false, 0, ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectChildTexts(kDesktop, c.choice), c.expected);
    }
}

TEST(CollectChildTexts, GoesOnToALaterWindowOfTheTitleWhenTheFirstGaveNothing)
{
    const std::vector<TListedWindow> desktop = {Top(1, "A", "Same"), Child(2, "Static", ""), Top(3, "A", "Other"),
                                                Child(4, "Static", "of other"), Top(5, "A", "Same"),
                                                Child(6, "Static", "of the second")};
    EXPECT_EQ(CollectChildTexts(desktop, {false, 0, "Same"}), "of the second");
}

// A desktop that notes every read a walk makes: each may be a trip to the window system, and a
// window read after the walk's answer may be one that does not answer.
class TNotingDesktop final : public TWindowSource {
public:
    explicit TNotingDesktop(const std::vector<TListedWindow>& windows) : listed_(windows) {}

    bool GoOn() override { return true; }
    std::vector<int32_t> TopLevelWindows() override { return listed_.TopLevelWindows(); }
    std::vector<int32_t> Descendants(int32_t topLevel) override { return Note("below", topLevel).Descendants(topLevel); }
    std::string Text(int32_t window) override { return Note("text", window).Text(window); }
    std::string ClassName(int32_t window) override { return Note("class", window).ClassName(window); }
    // A top-level window whose text is "hidden" is not visible.
    bool Visible(int32_t topLevel) override { return Note("visible", topLevel).Text(topLevel) != "hidden"; }

    std::string reads;

private:
    TListedDesktop& Note(const char* what, int32_t handle)
    {
        reads += std::string(reads.empty() ? "" : " ") + what + " " + std::to_string(handle);
        return listed_;
    }

    TListedDesktop listed_;
};

TEST(WindowWalks, ReadOnlyWhatTheirAnswerNeeds)
{
    const std::vector<TListedWindow> desktop = {Top(1, "Main", "Main"),    Child(2, "Static", ""),
                                                Child(3, "Button", "Go"),  Top(4, "Other", "hidden"),
                                                Child(5, "Static", "far"), Top(6, "Last", "Last")};
    struct Case {
        const char* name;
        std::function<std::string(TWindowSource&)> walk;
        const char* answer;
        const char* reads;
    };
    const Case cases[] = {
        // A child without text has no line and so no class to read; the owner's title is read once
        // it owns the match, and nothing after the match is read.
        {"FindWindowWithText", [](TWindowSource& d) { return FindOwnerOfChildText(d, "go")->Title; }, "Main",
         "below 1 text 2 text 3 class 3 text 1"},
        {"FindWindowWithText, no match", [](TWindowSource& d) { return FindOwnerOfChildText(d, "none") ? "?" : ""; }, "",
         "below 1 text 2 text 3 class 3 below 4 text 5 class 5 below 6"},
        {"FindWindowWithText, empty text", [](TWindowSource& d) { return FindOwnerOfChildText(d, "") ? "?" : ""; }, "", ""},
        // Only the chosen window's children are read, and the walk ends with the window that gave texts.
        {"GetWindowText", [](TWindowSource& d) { return CollectChildTexts(d, {false, 0, "Main"}); }, "Go",
         "text 1 below 1 text 2 text 3"},
        {"GetWindowText by handle", [](TWindowSource& d) { return CollectChildTexts(d, {true, 4, ""}); }, "far",
         "below 4 text 5"},
        // A hidden window's title is not read.
        {"GetWindowList", [](TWindowSource& d) { return TitleLines(VisibleTitles(d)); }, "Main\r\nLast\r\n",
         "visible 1 text 1 visible 4 visible 6 text 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNotingDesktop noting(desktop);
        EXPECT_EQ(c.walk(noting), c.answer);
        EXPECT_EQ(noting.reads, c.reads);
    }
}

TEST(TitleLines, EndsEveryTitleWithCrLf)
{
    EXPECT_EQ(TitleLines({"Untitled - Notepad", "Report"}), "Untitled - Notepad\r\nReport\r\n");
    EXPECT_EQ(TitleLines({}), "");
}

} // namespace
