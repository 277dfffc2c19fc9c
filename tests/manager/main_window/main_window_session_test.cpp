// The real program's main window read and worked from outside as a user sees it: the group tree and the macro list with its cells, sorting, layout that lasts from one start to the next, the search bar, and deleting and renaming macros with their files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "desktop/registry_values.h"
#include "manager/compile/compile_form.h"
#include "manager/library/macro_line.h"
#include "manager/properties/macro_form.h"
#include "manager/settings/registry_settings_store.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 30s;
const std::vector<std::string> kDesignOrder = {"Macro", "Time", "Days", "Repeat", "HotKey", "Group", "Last Modified",
                                               "Log File"};

std::string Setting(const std::string& name)
{
    TRegistrySettingsStore settings;
    return settings.ReadSetting(name);
}

std::string LineOf(TSchedFields record)
{
    if (record.QuickLaunch.empty()) record.QuickLaunch = "Y";
    if (record.ScheduleEnabled.empty()) record.ScheduleEnabled = "1";
    record.RunState = "I";
    return BuildMacroLine(record);
}

// A menu bar item, by its menu's and its own caption without "&" and shortcut.
std::optional<TRemoteMenuItem> FindMenuItem(HWND window, const std::string& menu, const std::string& item)
{
    const auto plain = [](std::string caption) {
        caption = caption.substr(0, caption.find('\t'));
        std::string shown;
        for (const char c : caption)
            if (c != '&') shown += c;
        return shown;
    };
    for (const TRemoteMenu& each : ReadMenuBar(window)) {
        if (plain(each.Caption) != menu) continue;
        for (const TRemoteMenuItem& entry : each.Items)
            if (plain(entry.Caption) == item) return entry;
    }
    return std::nullopt;
}

UINT MenuItemId(HWND window, const std::string& menu, const std::string& item)
{
    const std::optional<TRemoteMenuItem> found = FindMenuItem(window, menu, item);
    return found ? found->Id : 0;
}

class MainWindowSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.WriteFile("groups.dat", "All Macros\r\n\tGeneral\r\n\tOffice\r\n");
        program.WriteFile("groups.ini", "[General]\r\nPath=\r\n[Office]\r\nPath=\r\n[***SETTINGS***]\r\nCurGroup=0\r\n");
        program.AddMacro(LineOf({.Name = "Charlie", .Days = "23", .Hour = "09", .Minute = "30", .Group = "General"}),
                         "// sends the weekly figures\nLet>X=1");
        program.AddMacro(LineOf({.Name = "alpha", .Hour = "08", .Minute = "00", .Repeat = "15", .StartHour = "08",
                                 .StartMinute = "00",
                                 .LogFile = "C:\\logs\\alpha.log", .Group = "Office"}),
                         "Let>Greeting=hello");
        program.AddMacro(LineOf({.Name = "Bravo", .HotKey = "F9", .Group = "General"}), "Send>figures");
        program.SetSetting("StartMin", "0");
    }

    void StartReady(std::vector<std::string> answers = {}, std::chrono::seconds timeout = kStartTimeout)
    {
        program.Start({}, std::move(answers));
        ASSERT_TRUE(program.WaitReady(timeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
        list = FindChildOfClass(window, WC_LISTVIEWA);
        tree = FindChildOfClass(window, WC_TREEVIEWA);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(tree, nullptr);
    }

    std::vector<std::string> Column(int index) const
    {
        std::vector<std::string> cells;
        for (const auto& row : ReadRemoteList(list).Rows) cells.push_back(row.at(static_cast<size_t>(index)));
        return cells;
    }

    void Command(const std::string& menu, const std::string& item)
    {
        const UINT id = MenuItemId(window, menu, item);
        ASSERT_NE(id, 0u) << menu << " / " << item;
        ::PostMessageA(window, WM_COMMAND, id, 0);
    }

    bool NamesBecome(const std::vector<std::string>& names)
    {
        return WaitFor([&] { return Column(0) == names; });
    }

    std::string StatusText(size_t panel) const
    {
        const std::vector<std::string> panels = ReadRemoteStatusBar(FindChildOfClass(window, STATUSCLASSNAMEA));
        return panel < panels.size() ? panels[panel] : std::string();
    }

    // The command of the search bar's close box: the second button of the bar whose first is the
    // search button.
    UINT SearchBarCloseBox() const
    {
        for (int nth = 0;; ++nth) {
            const HWND bar = FindChildOfClass(window, TOOLBARCLASSNAMEA, nth);
            if (!bar) return 0;
            const std::vector<TRemoteButton> buttons = ReadRemoteToolbar(bar);
            if (buttons.size() == 2 && (buttons[0].Text == "Go" || buttons[0].Text == "X"))
                return static_cast<UINT>(buttons[1].CommandId);
        }
    }

    TProgramHarness program;
    HWND window = nullptr;
    HWND list = nullptr;
    HWND tree = nullptr;
};

TEST_F(MainWindowSession, TheTreeAndTheListShowTheLibrary)
{
    StartReady();
    const std::vector<TRemoteNode> nodes = ReadRemoteTree(tree);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].Text, "All Macros");
    EXPECT_TRUE(nodes[0].Selected);
    EXPECT_EQ(nodes[1].Text, "General");
    EXPECT_EQ(nodes[2].Depth, 1);

    const TRemoteList shown = ReadRemoteList(list);
    EXPECT_EQ(shown.Captions(), kDesignOrder);
    EXPECT_EQ(shown.View, TListView::Report);
    EXPECT_TRUE(shown.GridLines);
    ASSERT_EQ(shown.Rows.size(), 3u);
    // Sorted by name, letter case aside.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"alpha", "Bravo", "Charlie"}));
    const std::vector<std::string> charlie = shown.Rows[2];
    EXPECT_EQ(charlie[1], "09:30");
    EXPECT_EQ(charlie[2], "M,T");
    EXPECT_EQ(charlie[5], "General");
    EXPECT_FALSE(charlie[6].empty()) << "the script's last write";
    const std::vector<std::string> alpha = shown.Rows[0];
    EXPECT_EQ(alpha[1], "08:00");
    EXPECT_EQ(alpha[3], "15");
    EXPECT_EQ(alpha[7], "C:\\logs\\alpha.log");
    EXPECT_EQ(shown.Rows[1][4], "F9");
    EXPECT_EQ(StatusText(0), "Press F1 For Help");
    EXPECT_EQ(StatusText(2), "All Macros");
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(Setting("Split"), "150");

    // Started in the tray, the window has no size: the group pane keeps its width all the same.
    program.SetSetting("StartMin", "1");
    StartReady();
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(Setting("Split"), "150");
}

TEST_F(MainWindowSession, AHeaderClickSortsAndASecondOneReverses)
{
    StartReady();
    ASSERT_TRUE(ClickRemoteColumnHeader(list, 1));  // Time
    EXPECT_TRUE(NamesBecome({"Bravo", "alpha", "Charlie"})) << "no time first, then 08:00, then 09:30";
    // A second click, not a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(::GetDoubleClickTime() + 100));
    ASSERT_TRUE(ClickRemoteColumnHeader(list, 1));
    EXPECT_TRUE(NamesBecome({"Charlie", "alpha", "Bravo"}));
    EXPECT_EQ(Setting("SortCol"), "1");
    EXPECT_EQ(Setting("SortAscend"), "1");
    // Another column keeps the order turned round.
    std::this_thread::sleep_for(std::chrono::milliseconds(::GetDoubleClickTime() + 100));
    ASSERT_TRUE(ClickRemoteColumnHeader(list, 0));
    EXPECT_TRUE(NamesBecome({"Charlie", "Bravo", "alpha"}));
    EXPECT_EQ(Setting("SortCol"), "0");
    EXPECT_EQ(program.Close(), 0);

    StartReady();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Charlie", "Bravo", "alpha"})) << "the sort is kept";
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(MainWindowSession, ColumnsViewAndFontLastFromOneStartToTheNext)
{
    // The columns move one tag after the other: Macro to place 2, then Group to the front; the widths
    // go by place, Group's 120 to the front.
    const std::vector<std::string> moved = {"Group", "Time", "Days", "Macro", "Repeat", "HotKey", "Last Modified",
                                            "Log File"};
    program.SetSetting("Column0", "2");
    program.SetSetting("Column5", "0");
    program.SetSetting("Col0", "120");
    StartReady();
    const LRESULT rowsInDefaultFont = ::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
    const auto widths = [this] {
        std::vector<int> shown;
        for (const TRemoteColumn& column : ReadRemoteList(list).Columns) shown.push_back(column.Width);
        return shown;
    };
    TRemoteList shown = ReadRemoteList(list);
    EXPECT_EQ(shown.Captions(), moved);
    const std::vector<int> widthsAtFirst = widths();
    EXPECT_EQ(widthsAtFirst.at(0), 120);
    EXPECT_EQ(shown.DisplayedCells(0)[0], "Office") << "alpha's group, first";
    Command("View", "Grid Lines");
    EXPECT_TRUE(WaitFor([&] { return !ReadRemoteList(list).GridLines; }));
    EXPECT_EQ(program.Close(), 0);

    {
        TRegistrySettingsStore settings;
        settings.WriteText("lFontName", "Courier New");
        settings.WriteInteger("lFontSize", 24);
    }
    StartReady();
    const LRESULT rowsInLargeFont = ::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
    EXPECT_LT(rowsInLargeFont, rowsInDefaultFont) << "the list font is applied";
    shown = ReadRemoteList(list);
    EXPECT_EQ(shown.Captions(), moved);
    EXPECT_EQ(widths(), widthsAtFirst);
    EXPECT_FALSE(shown.GridLines);
    Command("View", "List");
    EXPECT_TRUE(WaitFor([&] { return ReadRemoteList(list).View == TListView::List; }));
    EXPECT_EQ(program.Close(), 0);

    StartReady();
    EXPECT_EQ(ReadRemoteList(list).View, TListView::List);
    Command("View", "Details");
    EXPECT_TRUE(WaitFor([&] { return ReadRemoteList(list).View == TListView::Report; }));
    EXPECT_EQ(program.Close(), 0);

    StartReady();
    EXPECT_EQ(ReadRemoteList(list).Captions(), moved);
    EXPECT_EQ(::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), rowsInLargeFont) << "the font lasts";
    EXPECT_EQ(TRegistrySettingsStore().ReadText("lFontName", ""), "Courier New");
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(MainWindowSession, TheSearchFindsScriptsAndNamesAcrossGroupsUntilItEnds)
{
    program.WriteFile("groups.ini", "[General]\r\nPath=\r\n[Office]\r\nPath=\r\n[***SETTINGS***]\r\nCurGroup=1\r\n");
    StartReady();
    EXPECT_TRUE(NamesBecome({"Bravo", "Charlie"})) << "the group General";
    Command("View", "Search Bar");
    const HWND text = FindChildOfClass(window, "Edit");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(text) != FALSE; }));
    // "FIGURES" is in two scripts, in other letter case; "ALPH" only in a name.
    for (const auto& [search, found] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"FIGURES", {"Charlie", "Bravo"}}, {"ALPH", {"alpha"}}}) {
        ::SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(search.c_str()));
        ASSERT_TRUE(BringToForeground(window));
        ::SetForegroundWindow(window);
        ::PostMessageA(text, WM_KEYUP, VK_RETURN, 0);
        EXPECT_TRUE(NamesBecome(found)) << search << ": matches stay in table order";
        EXPECT_EQ(StatusText(2), "Found: " + std::to_string(found.size()));
    }
    // The table read again refreshes the list, but not over a result on show.
    ASSERT_TRUE(PostReload(window));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"alpha"}));
    // Enter again, the text unchanged, ends the search: the group shows again.
    ::PostMessageA(text, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(NamesBecome({"Bravo", "Charlie"}));
    EXPECT_TRUE(WaitFor([&] { return ::GetWindowTextLengthA(text) == 0; }));
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(MainWindowSession, ClosingTheSearchBarShowsTheGroupAgainAfterItsTextWasEdited)
{
    program.WriteFile("groups.ini", "[General]\r\nPath=\r\n[Office]\r\nPath=\r\n[***SETTINGS***]\r\nCurGroup=1\r\n");
    StartReady();
    EXPECT_TRUE(NamesBecome({"Bravo", "Charlie"}));
    Command("View", "Search Bar");
    const HWND text = FindChildOfClass(window, "Edit");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(text) != FALSE; }));
    ::SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ALPH"));
    ASSERT_TRUE(BringToForeground(window));
    ::PostMessageA(text, WM_KEYUP, VK_RETURN, 0);
    ASSERT_TRUE(NamesBecome({"alpha"}));
    // An edit of the text leaves the result on show; closing the bar ends the search all the same.
    ::SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("BRAV"));
    const UINT closeBox = SearchBarCloseBox();
    ASSERT_NE(closeBox, 0u);
    ::PostMessageA(window, WM_COMMAND, closeBox, 0);
    EXPECT_TRUE(NamesBecome({"Bravo", "Charlie"}));
    EXPECT_TRUE(WaitFor([&] { return ::GetWindowTextLengthA(text) == 0; }));
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(Setting("SearchBar"), "0");
}

// A table of ten thousand macros, read from outside as another program reads the list: the list hands
// out its rows on request, so every row has to come from the program's own rows, in the shown order.
class MainWindowTenThousand : public MainWindowSession {
protected:
    static constexpr int kMacros = 10000;
    // The start-up reads and checks the whole table before the window answers.
    static constexpr std::chrono::seconds kLargeStartTimeout{120};
    static constexpr int kLogColumn = 7;

    // Macro i logs to "L" and (i * 7919) % 10000 in four digits: each number once, so that a sort by the
    // log file has one answer.
    static std::string LogOf(int macro) { return Numbered("L%04d", macro * 7919 % kMacros); }
    // The macro that logs to number n (7679 undoes 7919).
    static int LoggingTo(int number) { return number * 7679 % kMacros; }
    static std::string NameOf(int macro) { return Numbered("Macro %05d", macro); }
    static std::string Numbered(const char* format, int number)
    {
        char text[16];
        std::snprintf(text, sizeof text, format, number);
        return text;
    }

    void SetUp() override
    {
        MainWindowSession::SetUp();
        std::string table;
        for (int macro = 0; macro < kMacros; ++macro)
            table += LineOf({.Name = NameOf(macro), .LogFile = LogOf(macro), .Group = "General"}) + "\r\n";
        program.WriteFile("macros.dat", table);
        // Every thousandth macro has its script.
        for (int macro = 0; macro < kMacros; macro += 1000) program.WriteFile(NameOf(macro) + ".scp", "Let>X=1");
    }

    // The name and log file cells of the rows at the start, the middle and the end.
    static constexpr int kSampleRows[] = {0, 1, kMacros / 2, kMacros - 1};
    std::vector<std::vector<std::string>> Samples() const
    {
        std::vector<std::vector<std::string>> samples;
        for (const std::vector<std::string>& cells :
             ReadRemoteRows(list, std::vector<int>(std::begin(kSampleRows), std::end(kSampleRows))).Rows)
            samples.push_back({cells.at(0), cells.at(kLogColumn)});
        return samples;
    }
    static std::vector<std::string> Sample(int macro) { return {NameOf(macro), LogOf(macro)}; }
    using TSamples = std::vector<std::vector<std::string>>;
};

TEST_F(MainWindowTenThousand, TheRowsSortingSelectionAndColumnsReadFromOutside)
{
    program.SetSetting("Column7", "0");  // Log File in front
    StartReady({}, kLargeStartTimeout);
    TRemoteRows shown = ReadRemoteRows(list, {1000, 1001});
    EXPECT_EQ(shown.Count, kMacros);
    ASSERT_FALSE(shown.Columns.empty());
    EXPECT_EQ(shown.Columns.front().Caption, "Log File");
    EXPECT_FALSE(shown.Rows[0].at(6).empty()) << "Macro 01000 has its script";
    EXPECT_TRUE(shown.Rows[1].at(6).empty()) << "Macro 01001 has none";
    EXPECT_EQ(Samples(), (TSamples{Sample(0), Sample(1), Sample(kMacros / 2), Sample(kMacros - 1)})) << "by name";

    // The log file stands at place 0: a click sorts by it, a second click turns the order round.
    ASSERT_TRUE(ClickRemoteColumnHeader(list, 0));
    const TSamples ascending{Sample(LoggingTo(0)), Sample(LoggingTo(1)), Sample(LoggingTo(kMacros / 2)),
                             Sample(LoggingTo(kMacros - 1))};
    EXPECT_TRUE(WaitFor([&] { return Samples() == ascending; })) << "no sort by the log file";
    std::this_thread::sleep_for(std::chrono::milliseconds(::GetDoubleClickTime() + 100));
    ASSERT_TRUE(ClickRemoteColumnHeader(list, 0));
    const TSamples descending{Sample(LoggingTo(kMacros - 1)), Sample(LoggingTo(kMacros - 2)),
                              Sample(LoggingTo(kMacros / 2 - 1)), Sample(LoggingTo(0))};
    EXPECT_TRUE(WaitFor([&] { return Samples() == descending; })) << "no reverse";

    // A row selected in the middle stays selected when the table is read again.
    ASSERT_TRUE(SelectRemoteRows(list, {kMacros / 2}));
    ASSERT_TRUE(PostReload(window));
    std::this_thread::sleep_for(1s);
    shown = ReadRemoteRows(list, {kMacros / 2});
    EXPECT_EQ(shown.Selected, std::vector<int>{kMacros / 2});
    EXPECT_EQ(shown.Rows.at(0).at(0), NameOf(LoggingTo(kMacros / 2 - 1)));

    // A width changed from outside is kept with the order and the sort for the next start.
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, kLogColumn, MAKELPARAM(131, 0));
    EXPECT_EQ(program.Close(), 0);
    StartReady({}, kLargeStartTimeout);
    shown = ReadRemoteRows(list, {});
    EXPECT_EQ(shown.Count, kMacros);
    ASSERT_FALSE(shown.Columns.empty());
    EXPECT_EQ(shown.Columns.front().Caption, "Log File");
    EXPECT_EQ(shown.Columns.front().Width, 131);
    EXPECT_EQ(Samples(), descending);
    EXPECT_EQ(program.Close(), 0);
}

// Addresses of one scheme open, for the time of a test, through a command that writes each one it
// is given to a file.
class TAddressCatcher {
public:
    TAddressCatcher(const std::string& scheme, const std::string& file) : path_(scheme + "\\shell\\open\\command")
    {
        const TRegistryKey key = CreateKeyForWriting(HKEY_CLASSES_ROOT, path_);
        if (!key) return;
        old_ = ReadStringValue(key.Get(), "");
        WriteStringValue(key.Get(), "", "cmd.exe /c echo %1> \"" + file + "\"");
    }
    ~TAddressCatcher()
    {
        if (!old_) {
            DeleteKeyTree(HKEY_CLASSES_ROOT, path_);
            return;
        }
        const TRegistryKey key = OpenKeyForWriting(HKEY_CLASSES_ROOT, path_);
        if (key) WriteStringValue(key.Get(), "", *old_);
    }
    TAddressCatcher(const TAddressCatcher&) = delete;
    TAddressCatcher& operator=(const TAddressCatcher&) = delete;

private:
    std::string path_;
    std::optional<std::string> old_;
};

TEST_F(MainWindowSession, TheAboutBoxLinkOpensTheHomePageWithItsReferral)
{
    const std::string opened = program.DataFolder() + "\\opened.txt";
    const TAddressCatcher catcher("https", opened);
    program.LeftToTest = {"TfrmAbout"};
    StartReady();
    Command("Help", "About");
    HWND about = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        about = ::FindWindowA("TfrmAbout", nullptr);
        return about && ::IsWindowVisible(about) && ::GetDlgItem(about, 109);
    }));
    const HWND link = ::GetDlgItem(about, 109);
    char shown[256] = {};
    ::GetWindowTextA(link, shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), "https://www.pelwor.com");
    ::PostMessageA(about, WM_COMMAND, MAKEWPARAM(109, STN_CLICKED), reinterpret_cast<LPARAM>(link));
    std::string address;
    EXPECT_TRUE(WaitFor([&] {
        address = program.ReadDataFile("opened.txt");
        return address.find('\n') != std::string::npos;
    }));
    EXPECT_EQ(address.substr(0, address.find_first_of(" \r\n")),
              "https://www.pelwor.com/?ref=tx_id_About_Version10.1.02e-April2008_");
    ::PostMessageA(about, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(MainWindowSession, DeleteAndRenameActOnTheMacrosFiles)
{
    program.WriteFile("Bravo.pwd", "x");
    program.WriteFile("Charlie.mac", "x");
    program.LeftToTest = {"TdlgRename"};
    StartReady({"Yes"});
    ASSERT_TRUE(NamesBecome({"alpha", "Bravo", "Charlie"}));

    // Delete Bravo: asked once, gone from the list, the table and the folder.
    ASSERT_TRUE(SelectRemoteRows(list, {1}));
    Command("Edit", "Delete");
    EXPECT_TRUE(NamesBecome({"alpha", "Charlie"}));
    const std::string folder = program.DataFolder() + "\\";
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(folder + "Bravo.scp"); }));
    EXPECT_FALSE(std::filesystem::exists(folder + "Bravo.pwd"));
    EXPECT_EQ(program.ReadDataFile("macros.dat").find("Bravo:"), std::string::npos) << "the table is written";

    // Rename Charlie to Delta: the script and the recording follow.
    ASSERT_TRUE(SelectRemoteRows(list, {1}));
    Command("Edit", "Rename");
    // The dialog once it shows, its controls made.
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        dialog = ::FindWindowA("TdlgRename", nullptr);
        return dialog && ::IsWindowVisible(dialog) && ::GetDlgItem(dialog, 101);
    }));
    const HWND edit = ::GetDlgItem(dialog, 101);
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Delta"));
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(NamesBecome({"alpha", "Delta"}));
    EXPECT_TRUE(std::filesystem::exists(folder + "Delta.scp"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Delta.mac"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Charlie.scp"));
    EXPECT_NE(program.ReadDataFile("macros.dat").find("Delta:23:09:30"), std::string::npos);
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(program.Boxes(), (std::vector<std::string>{
                                   "Confirm | Are you sure you want to delete the selected macro(s)? | Yes,No"}));
}

TEST_F(MainWindowSession, EveryRunTurnsRunNowOffAndStopOnUntilItEnds)
{
    // The fourth record of the table: a run the scheduler would post, not one of Run Now.
    program.AddMacro(LineOf({.Name = "Long", .Group = "General"}),
                     "WriteLn>%SCRIPT_DIR%\\started.txt,r,yes\nLabel>Again\nWait>0.1\nGoto>Again");
    StartReady();
    ASSERT_TRUE(NamesBecome({"alpha", "Bravo", "Charlie", "Long"}));
    ASSERT_TRUE(SelectRemoteRows(list, {0}));
    const auto commandsAre = [&](bool runNow, bool stop) {
        const auto enabled = [&](const std::string& item) {
            const std::optional<TRemoteMenuItem> found = FindMenuItem(window, "Run", item);
            return found && found->Enabled;
        };
        return WaitFor([&] { return enabled("Run Now") == runNow && enabled("Stop") == stop; });
    };
    EXPECT_TRUE(commandsAre(true, false));

    ::PostMessageA(window, WM_APP + 200, 3, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(program.DataFolder() + "\\started.txt"); }));
    EXPECT_TRUE(commandsAre(false, true)) << "a scheduled run left Run Now on";
    Command("Run", "Stop");
    EXPECT_TRUE(commandsAre(true, false));
    EXPECT_EQ(program.Close(), 0);
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

// At the window's first size the file bar is narrower than its buttons: the ones at its end wait on
// the chevron at its right, whose menu runs them as their buttons would.
TEST_F(MainWindowSession, TheButtonsThatDoNotFitTheFileBarAreOnItsChevron)
{
    program.LeftToTest = {kCompileFormClass};
    StartReady();
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 580);
    EXPECT_EQ(bounds.bottom - bounds.top, 400);
    HWND bar = nullptr;
    std::vector<TRemoteButton> buttons;
    for (int nth = 0; !bar; ++nth) {
        const HWND each = FindChildOfClass(window, TOOLBARCLASSNAMEA, nth);
        ASSERT_NE(each, nullptr) << "no file bar";
        buttons = ReadRemoteToolbar(each);
        if (!buttons.empty() && buttons[0].Text == "New") bar = each;
    }
    const auto shown = [&](const std::string& text) {
        for (const TRemoteButton& button : ReadRemoteToolbar(bar))
            if (button.Text == text) return !button.Hidden;
        return false;
    };
    ASSERT_EQ(buttons.back().Text, "\xBB") << "the chevron ends the bar";
    EXPECT_TRUE(shown("\xBB"));
    EXPECT_TRUE(shown("New"));
    for (const char* text : {"Shortcut", "Compile", "Help"}) EXPECT_FALSE(shown(text)) << text;

    // A wider window has room for all of them, and no chevron.
    ::SetWindowPos(window, nullptr, 0, 0, 1000, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] { return shown("Help") && !shown("\xBB"); }));
    ::SetWindowPos(window, nullptr, 0, 0, 580, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return !shown("Help") && shown("\xBB"); }));

    // A selection enables the macro's buttons: those on the chevron stay there.
    ASSERT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 3; }));
    ASSERT_TRUE(SelectRemoteRows(list, {0}));
    ASSERT_TRUE(WaitFor([&] {
        for (const TRemoteButton& button : ReadRemoteToolbar(bar))
            if (button.Text == "Properties") return button.Enabled;
        return false;
    }));
    for (const char* text : {"Shortcut", "Compile", "Help"}) EXPECT_FALSE(shown(text)) << text;

    // Compile from the chevron's menu: Create Exe for the selected macro.
    ASSERT_TRUE(ClickRemoteToolbarButton(bar, static_cast<int>(buttons.size()) - 1));
    HWND menu = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        menu = ::FindWindowA("#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    })) << "no chevron menu";
    // From the end: Help, then Compile.
    for (const WORD key : {VK_UP, VK_UP, VK_RETURN}) ::PostMessageA(menu, WM_KEYDOWN, key, 0);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        options = ::FindWindowA(kCompileFormClass, nullptr);
        return options && ::IsWindowVisible(options);
    })) << "Compile did not open the compile options";
    ::PostMessageA(options, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(options); }));
    EXPECT_EQ(program.Close(), 0);
}

// The sample library as a user first sees it, photographed for anyone to look at (the build's
// screens folder).
TEST(MainWindowPicture, TheSampleLibraryShowsInTheMainWindow)
{
    const char* samples = std::getenv("KOLVEX_SAMPLE_LIBRARY");
    const char* screens = std::getenv("KOLVEX_SCREENS_DIR");
    ASSERT_TRUE(samples && screens) << "the test set-up names the sample library and the screens folder";
    TProgramHarness program;
    CopyFolder(samples, program.DataFolder());
    program.SetSetting("StartMin", "0");
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    const HWND window = FindProgramWindow();
    ASSERT_NE(window, nullptr);
    const HWND list = FindChildOfClass(window, WC_LISTVIEWA);
    ASSERT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 5; })) << "the five sample macros";
    ASSERT_TRUE(BringToForeground(window));
    std::filesystem::create_directories(screens);
    const std::string picture = (std::filesystem::path(screens) / "main-window.png").string();
    EXPECT_TRUE(SaveWindowPng(window, picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    EXPECT_EQ(program.Close(), 0);
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

// Every sample macro opened in the properties dialog and saved untouched: the dialog's own checks let
// it through.
TEST(SampleLibrary, EveryMacroSavesUnchangedThroughThePropertiesDialog)
{
    const char* samples = std::getenv("KOLVEX_SAMPLE_LIBRARY");
    ASSERT_TRUE(samples) << "the test set-up names the sample library";
    TProgramHarness program;
    CopyFolder(samples, program.DataFolder());
    program.SetSetting("StartMin", "0");
    program.LeftToTest = {kMacroFormClass};
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    const HWND window = FindProgramWindow();
    ASSERT_NE(window, nullptr);
    const HWND list = FindChildOfClass(window, WC_LISTVIEWA);
    ASSERT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 5; })) << "the five sample macros";
    for (int row = 0; row < 5; ++row) {
        const std::string name = ReadRemoteList(list).Rows[static_cast<size_t>(row)][0];
        SCOPED_TRACE(name);
        ASSERT_TRUE(SelectRemoteRows(list, {row}));
        ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'M'}));
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            dialog = ::FindWindowA(kMacroFormClass, nullptr);
            return dialog && ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog);
        })) << "no properties dialog";
        ::PostMessageA(FindChildWithId(dialog, MacroFormIds::btnOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(dialog); })) << "OK kept the dialog open";
        ASSERT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    }
    EXPECT_EQ(program.Close(), 0);
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

} // namespace
