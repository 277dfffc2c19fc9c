// Tests of TListView on a real list view: columns known by tag through moves and header drags, the owner's rows handed out by tag, reordered and removed with their selection, selection, the look switches, events from real input and the drag of rows.
#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/list_view.h"

namespace {

using std::chrono::milliseconds;

// The cell texts stay with the test in TTestRows, and the list asks for them by row and tag. A
// test therefore changes its rows first and then calls ShowRows, ReorderRows, RemoveRow or
// RedrawRow. The form passes each WM_NOTIFY to the list, whose callbacks record into variables of
// the test. Selection and column order changes are told only when messages run, so tests pump
// before they compare. Tests with real mouse and key input are skipped when the form cannot get
// the foreground.
constexpr int kListId = 100;
constexpr RECT kListBounds{10, 10, 460, 310};

// The owner's rows: cells by tag and a picture each.
class TTestRows : public TListRows {
public:
    // The index in Cells is the column's tag, not its place on screen.
    struct TRow {
        std::vector<std::string> Cells;
        int Image = 0;
    };

    std::string CellText(size_t row, int tag) const override
    {
        // A row may have fewer cells than the list has columns: a tag past its end gives an empty
        // text. A row index outside Rows throws instead, so a wrong request from the list does not
        // pass unnoticed.
        const std::vector<std::string>& cells = Rows.at(row).Cells;
        return static_cast<size_t>(tag) < cells.size() ? cells[static_cast<size_t>(tag)] : std::string();
    }
    int RowImage(size_t row) const override { return Rows.at(row).Image; }

    std::vector<TRow> Rows;
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this link the control's notifications would end at the form and the list would
        // tell of no events.
        form.OnNotify = [this](const NMHDR& header, LRESULT& result) { return list.HandleNotify(header, result); };
        // The list gets the address of this object, so later edits to rows.Rows are what it reads
        // when it next asks for a cell.
        list.SetRows(&rows);
    }

    // The rows by their first cell, shown anew.
    void ShowCaptions(const std::vector<std::string>& captions)
    {
        // The rows are replaced before ShowRows, which is told only their number and fetches the
        // texts from the owner.
        rows.Rows.clear();
        for (const std::string& caption : captions) rows.Rows.push_back({{caption}, 0});
        list.ShowRows(static_cast<int>(rows.Rows.size()));
    }

    // Name, Group and Key columns, tagged 0, 1 and 2 in that order.
    void AddThreeColumns()
    {
        list.AddColumn("Name", 120, 0);
        list.AddColumn("Group", 100, 1);
        list.AddColumn("Key", 80, 2);
    }

    // Reads the tags from left to right as displayed, whereas ControlText and HeaderCentre count
    // columns in the order they were added.
    std::vector<int> TagOrder() const
    {
        std::vector<int> tags;
        for (int position = 0; position < list.ColumnCount(); ++position) tags.push_back(list.TagAtPosition(position));
        return tags;
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (int row = 0; row < list.RowCount(); ++row) captions.push_back(list.Cell(row, 0));
        return captions;
    }

    // The text the control holds in its column `column` (the order columns were added in).
    std::string ControlText(int row, int column) const
    {
        // The text comes from the control, not through TListView, and is cut at 255 characters.
        char text[256] = "";
        ListView_GetItemText(list.Handle(), row, column, text, sizeof(text));
        return text;
    }

    // The centre of a row's caption, or of a header item, in screen coordinates.
    POINT RowCentre(int row) const
    {
        RECT bounds{};
        // LVIR_LABEL leaves out the icon, so the point lies on the caption text and a click there
        // hits the row even without whole-row selection.
        ListView_GetItemRect(list.Handle(), row, &bounds, LVIR_LABEL);
        return ScreenCentreOf(list.Handle(), bounds);
    }
    POINT HeaderCentre(int column) const
    {
        HWND header = ListView_GetHeader(list.Handle());
        RECT bounds{};
        // A header item keeps its index when columns are moved: index 0 is Name wherever it is
        // displayed.
        Header_GetItemRect(header, column, &bounds);
        return ScreenCentreOf(header, bounds);
    }

    void Pump() { application.ProcessMessages(); }
    bool PumpUntilTrue(const std::function<bool()>& condition) { return PumpUntil(application, condition); }

    // The members depend on each other in this order: the form takes the application, and the list
    // takes the form's window.
    TApplication application{"Kolvex"};
    TControlTestForm form{application};
    TListView list{form.Handle(), kListId, kListBounds};
    TTestRows rows;
};

// --- Columns ---

struct TMoveCase {
    const char* Description;
    int Tag;
    int Position;
    // The tags expected from left to right after the move.
    std::vector<int> Order;
};

TEST_F(ListViewTest, MovingATagReordersTheColumnsAndEachKeepsItsTagAndWidth)
{
    // The starting order is 0, 1, 2. For the third case, taking out tag 1 leaves 0, 2, and
    // position 9 is past the end, so the tag goes last: 0, 2, 1.
    const TMoveCase cases[] = {
        {"the last to the front", 2, 0, {2, 0, 1}},
        {"the first to the end", 0, 2, {1, 2, 0}},
        {"past the end stops at the end", 1, 9, {0, 2, 1}},
        {"to its own place", 1, 1, {0, 1, 2}},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.Description);
        // A new list for each case, so that a move does not start from the order the case before
        // left. The fixture's list already uses kListId on this form, hence the next id.
        TListView columns(form.Handle(), kListId + 1, kListBounds);
        columns.AddColumn("Name", 120, 0);
        columns.AddColumn("Group", 100, 1);
        columns.AddColumn("Key", 80, 2);
        const int widthsByTag[] = {120, 100, 80};

        columns.MoveTagToPosition(c.Tag, c.Position);
        for (int position = 0; position < 3; ++position) {
            const int tag = c.Order[static_cast<size_t>(position)];
            EXPECT_EQ(columns.TagAtPosition(position), tag);
            EXPECT_EQ(columns.PositionOfTag(tag), position);
            // The width travels with the tag: after the first case position 0 holds tag 2 and has
            // to be 80 wide, not the 120 that was there.
            EXPECT_EQ(columns.WidthAtPosition(position), widthsByTag[tag]);
        }
    }
}

TEST_F(ListViewTest, WidthsAndCellsGoByTagWhateverTheDisplayOrder)
{
    AddThreeColumns();
    list.MoveTagToPosition(2, 0);  // Key, Name, Group
    // Position 2 now shows Group, which the control still numbers as column 1 because it was added
    // second.
    list.SetWidthAtPosition(2, 77);
    EXPECT_EQ(ListView_GetColumnWidth(list.Handle(), 1), 77);  // the Group column

    rows.Rows = {{{"Backup", "Daily", "Ctrl+B"}, 0}};
    list.ShowRows(1);
    EXPECT_EQ(ControlText(0, 0), "Backup");
    EXPECT_EQ(ControlText(0, 1), "Daily");
    EXPECT_EQ(ControlText(0, 2), "Ctrl+B");
    EXPECT_EQ(list.Cell(0, 2), "Ctrl+B");

    // The owner's cell is changed first, then the list is told which row to draw anew.
    rows.Rows[0].Cells[1] = "Weekly";
    list.RedrawRow(0);
    EXPECT_EQ(ControlText(0, 1), "Weekly");
    // An unknown tag is an ordinary answer without a value, but adding a tag that is already taken
    // throws, since a tag must name one column.
    EXPECT_EQ(list.PositionOfTag(7), std::nullopt);
    EXPECT_THROW(list.AddColumn("Again", 50, 1), std::invalid_argument);
}

TEST_F(ListViewTest, AHeaderDraggedByTheMouseMovesItsTagAndTellsOnceTheOrderIsNew)
{
    AddThreeColumns();
    list.SetHeaderDragDrop(true);
    if (!form.BringToFront()) GTEST_SKIP() << "the display gave the form no foreground";
    std::vector<std::vector<int>> ordersSeen;
    // The order is read inside the callback, so the test also proves that the new order can
    // already be asked for at that moment.
    list.OnColumnsReordered = [&] { ordersSeen.push_back(TagOrder()); };

    // Name dragged by its header past the middle of Key.
    const POINT from = HeaderCentre(0);
    // Key is 80 wide, so 20 pixels right of its centre is still on Key but in its right half,
    // which drops Name after it.
    const POINT to{HeaderCentre(2).x + 20, from.y};
    MoveMouseTo(from);
    PressMouse(MOUSEEVENTF_LEFTDOWN);
    // The mouse goes in eight small steps with pumping between them, because the header follows
    // the drag through messages of this thread.
    for (int step = 1; step <= 8; ++step) {
        MoveMouseTo({from.x + (to.x - from.x) * step / 8, from.y});
        PumpFor(application, milliseconds(20));
    }
    PressMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntilTrue([&] { return !ordersSeen.empty(); })) << "no reorder after the header drag";
    // The extra time gives a second, unwanted notice the chance to arrive before the count is
    // checked.
    PumpFor(application, milliseconds(100));

    const std::vector<int> moved{1, 2, 0};
    EXPECT_EQ(TagOrder(), moved);
    ASSERT_EQ(ordersSeen.size(), 1u);
    EXPECT_EQ(ordersSeen[0], moved);

    // A click on the moved header names its tag.
    std::vector<int> clicked;
    list.OnColumnClick = [&](int tag) { clicked.push_back(tag); };
    // Index 0 is still the Name header, now displayed last, so the callback has to give its tag 0
    // and not its position 2.
    ClickAt(HeaderCentre(0));
    ASSERT_TRUE(PumpUntilTrue([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(ListViewTest, TheHeadersEndOfDragIsToldOnlyOnceTheHeaderHasTheNewOrder)
{
    AddThreeColumns();
    list.SetHeaderDragDrop(true);
    std::vector<std::vector<int>> ordersSeen;
    list.OnColumnsReordered = [&] { ordersSeen.push_back(TagOrder()); };

    // What the header does at the end of a drag: it tells its parent, then changes the order.
    HWND header = ListView_GetHeader(list.Handle());
    // Sends to the list, the header's parent, what the header itself would send, so the notice
    // takes the same way through the list's window procedure.
    const auto headerNotice = [&](UINT code) {
        NMHEADERA notice{};
        notice.hdr = {header, static_cast<UINT_PTR>(::GetDlgCtrlID(header)), code};
        ::SendMessageA(list.Handle(), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    };
    headerNotice(HDN_BEGINDRAG);
    headerNotice(HDN_ENDDRAG);
    int order[] = {2, 0, 1};
    // The order changes only after the end of the drag was told. A list that read the order during
    // that notice would still see 0, 1, 2, so the callback must wait until messages run.
    Header_SetOrderArray(header, 3, order);
    EXPECT_TRUE(ordersSeen.empty());
    Pump();
    EXPECT_EQ(ordersSeen, (std::vector<std::vector<int>>{{2, 0, 1}}));

    // A drag that ends where it began tells nothing.
    headerNotice(HDN_BEGINDRAG);
    // No new order is set this time, so the count has to stay at one.
    headerNotice(HDN_ENDDRAG);
    Pump();
    EXPECT_EQ(ordersSeen.size(), 1u);
}

// --- Rows ---

TEST_F(ListViewTest, TheOwnersRowsAreHandedOutWithTheirPicturesAndFoundByTheirCaptionsStart)
{
    AddThreeColumns();
    const std::string longName(700, 'n');
    // The rows have two, three, one and one cells for three columns, and the first two captions
    // differ only in letter case.
    rows.Rows = {{{"Backup", "Daily"}, 2}, {{"backup", "Daily", "F5"}, 5}, {{"Backup all"}, 1}, {{longName}, 0}};
    list.ShowRows(4);
    ASSERT_EQ(list.RowCount(), 4);
    // The cell is absent in the owner's row and reads as empty; a tag that no column has, as asked
    // for further down, throws.
    EXPECT_EQ(list.Cell(0, 2), "");
    EXPECT_EQ(list.Cell(1, 2), "F5");
    EXPECT_EQ(list.Cell(3, 0), longName) << "a text longer than the first buffer";
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ASSERT_TRUE(ListView_GetItem(list.Handle(), &item));
    EXPECT_EQ(item.iImage, 5);
    EXPECT_THROW(list.Cell(0, 9), std::out_of_range);

    // The control's finds (its type-ahead among them) ask the owner: letter case aside. (Wine hands the
    // owner the row a find starts after as the row it starts at, so only finds from the top are asked.)
    const auto find = [&](const char* text, UINT flags, int after) {
        // Returns the row found or -1; an `after` of -1 starts the search at the top.
        LVFINDINFOA info{};
        info.flags = flags;
        info.psz = text;
        return static_cast<int>(::SendMessageA(list.Handle(), LVM_FINDITEMA, static_cast<WPARAM>(after),
                                               reinterpret_cast<LPARAM>(&info)));
    };
    // Rows 0 and 1 both match without regard to case, and the first of them wins. Without
    // LVFI_PARTIAL the whole caption has to match, so "Backup all" is no candidate here.
    EXPECT_EQ(find("BACKUP", LVFI_STRING, -1), 0);
    // With LVFI_PARTIAL the text need only begin the caption, and "Backup all" in row 2 is the
    // only one that begins with it.
    EXPECT_EQ(find("backup a", LVFI_PARTIAL | LVFI_STRING, -1), 2);
    EXPECT_EQ(find("nnn", LVFI_PARTIAL | LVFI_STRING, -1), 3);
    EXPECT_EQ(find("Restore", LVFI_PARTIAL | LVFI_STRING, -1), -1);

    // A row taken away by the owner: the rows after it move up with their selection.
    list.SetMultiSelect(true);
    // Row 2 is selected and row 0 goes away, so the selection has to be found at row 1 afterwards.
    list.Select(2, true);
    // The owner erases its row before it tells the list, so cells fetched during RemoveRow already
    // come from the shorter set.
    rows.Rows.erase(rows.Rows.begin());
    list.RemoveRow(0);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Cell(0, 2), "F5");
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{1});
}

TEST_F(ListViewTest, ReorderedRowsTakeTheirSelectionFocusAndMarkWithThemAndNewRowsComeUnselected)
{
    AddThreeColumns();
    list.SetMultiSelect(true);
    ShowCaptions({"a", "b", "c", "d"});
    int changes = 0;
    list.OnSelectionChanged = [&] { ++changes; };
    list.Select(0, true);
    // SelectOnly drops a and puts selection, focus and mark on d; adding b afterwards leaves the
    // focus on d. The selection going into the reorder is thus b and d.
    list.SelectOnly(3);
    list.Select(1, true);
    Pump();
    changes = 0;

    // Turned round: a goes to the end, d to the front.
    std::reverse(rows.Rows.begin(), rows.Rows.end());
    // With four rows turned round, d goes from 3 to 0 and b from 1 to 2, which gives the selection
    // 0 and 2 and the focus at 0.
    list.ReorderRows({3, 2, 1, 0});
    Pump();
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.FocusedRow(), 0);
    // The mark is the row from which a Shift+click extends the selection; left at 3 it would start
    // such a range from a.
    EXPECT_EQ(::SendMessageA(list.Handle(), LVM_GETSELECTIONMARK, 0, 0), 0);
    EXPECT_EQ(list.Cell(0, 0), "d");

    // Every row selected stays so.
    list.SelectAll();
    Pump();
    list.ReorderRows({1, 0, 3, 2});
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 1, 2, 3}));
    Pump();
    changes = 0;

    // New rows, more of them, the same number, none: nothing selected or focused, and no event.
    for (const std::vector<std::string>& captions :
         std::vector<std::vector<std::string>>{{"e", "f", "g", "h", "i"}, {"j", "k", "l", "m", "n"}, {}}) {
        // A row is selected and focused before each change of rows, so there is something that the
        // new rows must not inherit.
        list.SelectOnly(0);
        Pump();
        changes = 0;
        ShowCaptions(captions);
        Pump();
        EXPECT_EQ(list.RowCount(), static_cast<int>(captions.size()));
        EXPECT_EQ(list.SelectedCount(), 0);
        EXPECT_EQ(list.FocusedRow(), std::nullopt);
        // Losing the selection to new rows is not told as a change. The second set has as many
        // rows as the first, so an unchanged count must not keep the old selection either.
        EXPECT_EQ(changes, 0);
    }
}

// --- Selection ---

TEST_F(ListViewTest, SelectionOfSeveralRowsIsReadInAscendingOrderAndToldOncePerChange)
{
    AddThreeColumns();
    ShowCaptions({"a", "b", "c", "d", "e"});
    int changes = 0;
    list.OnSelectionChanged = [&] { ++changes; };

    list.SelectAll();  // one row at most while single selection holds
    Pump();
    // With single selection SelectAll selects nothing at all, and the count checked further down
    // shows that it tells of no change.
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.FirstSelected(), std::nullopt);

    list.SetMultiSelect(true);
    list.Select(3, true);
    list.Select(1, true);
    EXPECT_EQ(changes, 0) << "told before the messages ran";
    Pump();
    // Two calls before the messages ran are told as one change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.SelectedCount(), 2);
    EXPECT_EQ(list.FirstSelected(), 1);

    // Rows 1 and 3 lose the selection and row 4 gains it: three item changes for the control, one
    // event for the owner. The focus moves to row 4 as well.
    list.SelectOnly(4);
    Pump();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(ListView_GetNextItem(list.Handle(), -1, LVNI_FOCUSED), 4);

    list.SelectAll();
    Pump();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Takes away one row and leaves the rest of the selection alone.
    list.Select(2, false);
    Pump();
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 1, 3, 4}));
}

// --- Look ---

struct TLookCase {
    // Change goes through TListView, while Holds looks at the window itself, so a switch that is
    // only remembered by the class does not pass.
    const char* Description;
    std::function<void(TListView&)> Change;
    std::function<bool(HWND list)> Holds;
};

// Compared with the style and not with zero, so that a mask of several bits holds only when they
// are all set.
bool HasExtendedStyle(HWND list, DWORD style) { return (ListView_GetExtendedListViewStyle(list) & style) == style; }
bool HasStyle(HWND window, DWORD style) { return (::GetWindowLongPtrA(window, GWL_STYLE) & style) == style; }

TEST_F(ListViewTest, LookSwitchesReadBackFromTheControl)
{
    AddThreeColumns();
    // The cases run in turn on one list and build on each other: "report view" undoes "list view",
    // and "whole rows" also checks that the grid lines switched off just before stay off.
    const TLookCase cases[] = {
        {"list view", [](TListView& l) { l.SetViewStyle(TListViewStyle::List); },
         [](HWND h) { return ListView_GetView(h) == LV_VIEW_LIST; }},
        {"report view", [](TListView& l) { l.SetViewStyle(TListViewStyle::Report); },
         [](HWND h) { return ListView_GetView(h) == LV_VIEW_DETAILS; }},
        {"grid lines on", [](TListView& l) { l.SetGridLines(true); },
         [](HWND h) { return HasExtendedStyle(h, LVS_EX_GRIDLINES); }},
        {"grid lines off", [](TListView& l) { l.SetGridLines(false); },
         [](HWND h) { return !HasExtendedStyle(h, LVS_EX_GRIDLINES); }},
        {"whole rows", [](TListView& l) { l.SetRowSelect(true); },
         [](HWND h) { return HasExtendedStyle(h, LVS_EX_FULLROWSELECT) && !HasExtendedStyle(h, LVS_EX_GRIDLINES); }},
        {"header drag", [](TListView& l) { l.SetHeaderDragDrop(true); },
         [](HWND h) {
             // The switch has two parts: the list's extended style permits the drag, and the
             // header's own style shows the column content while it is dragged.
             return HasExtendedStyle(h, LVS_EX_HEADERDRAGDROP) && HasStyle(ListView_GetHeader(h), HDS_FULLDRAG);
         }},
        {"several rows", [](TListView& l) { l.SetMultiSelect(true); },
         [](HWND h) { return !HasStyle(h, LVS_SINGLESEL) && HasStyle(h, LVS_SHOWSELALWAYS); }},
        {"text colour", [](TListView& l) { l.SetTextColor(RGB(0, 0, 128)); },
         [](HWND h) { return ListView_GetTextColor(h) == RGB(0, 0, 128); }},
    };
    EXPECT_EQ(list.ViewStyle(), TListViewStyle::Report);
    for (const TLookCase& c : cases) {
        SCOPED_TRACE(c.Description);
        c.Change(list);
        EXPECT_TRUE(c.Holds(list.Handle()));
    }
    // Still report view, so the switches after the second case did not disturb it.
    EXPECT_EQ(list.ViewStyle(), TListViewStyle::Report);
}

// --- Events from real input ---

class ListViewInputTest : public ListViewTest {
protected:
    // The base set-up has to come first, as it connects the list to its rows and to the form's
    // notifications. A skip here also keeps the test body from running.
    void SetUp() override
    {
        ListViewTest::SetUp();
        AddThreeColumns();
        list.SetRowSelect(true);
        ShowCaptions({"first", "second", "third"});
        if (!form.BringToFront()) GTEST_SKIP() << "the display gave the form no foreground";
    }
};

TEST_F(ListViewInputTest, AClickSelectsTheRowWithOneChangeAndTellsTheButtonDownAndUp)
{
    // With a row already selected, the click takes the selection from row 0 and gives it to row 1,
    // and this pair must still be told as one change.
    list.SelectOnly(0);
    Pump();
    int changes = 0;
    std::vector<std::string> buttons;
    list.OnSelectionChanged = [&] { ++changes; };
    list.OnMouseDown = [&](TMouseButton button, POINT, TModifierKeys keys) {
        buttons.push_back(button == TMouseButton::Left && !keys.Shift ? "left down" : "other down");
    };
    list.OnMouseUp = [&](TMouseButton button, POINT, TModifierKeys) {
        buttons.push_back(button == TMouseButton::Left ? "left up" : "other up");
    };

    ClickAt(RowCentre(1));
    // Waits for both kinds of event, since their order is not part of the test; the pumping that
    // follows lets surplus ones arrive.
    ASSERT_TRUE(PumpUntilTrue([&] { return changes > 0 && buttons.size() >= 2; }));
    PumpFor(application, milliseconds(100));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(buttons, (std::vector<std::string>{"left down", "left up"}));
}

TEST_F(ListViewInputTest, DoubleClickRightClickAndKeysAreTold)
{
    int doubleClicks = 0;
    std::optional<POINT> rightClick;
    std::vector<UINT> keys;
    list.OnDoubleClick = [&] { ++doubleClicks; };
    list.OnRightClick = [&](POINT client) { rightClick = client; };
    list.OnKeyDown = [&](UINT key) { keys.push_back(key); };

    const POINT second = RowCentre(1);
    // Two clicks at one point without a pause fall within the system's double-click time and
    // distance.
    ClickAt(second);
    ClickAt(second);
    ASSERT_TRUE(PumpUntilTrue([&] { return doubleClicks > 0; })) << "no double click";

    const POINT third = RowCentre(2);
    ClickAt(third, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpUntilTrue([&] { return rightClick.has_value(); })) << "no right click";
    // The callback gives client coordinates, so the expected point is converted. Two pixels of
    // tolerance allow for the rounding of absolute mouse positions.
    POINT client = third;
    ::ScreenToClient(list.Handle(), &client);
    EXPECT_NEAR(rightClick->x, client.x, 2);
    EXPECT_NEAR(rightClick->y, client.y, 2);

    // Keys go to the window with the focus, so the list takes it before they are sent.
    list.Focus();
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntilTrue([&] { return keys.size() >= 2; }));
    EXPECT_EQ(keys, (std::vector<UINT>{VK_DOWN, VK_RETURN}));
    // Return has to arrive as a key only and must not count as another double click.
    EXPECT_EQ(doubleClicks, 1);
}

// A row pressed and dragged: the system's drag distance starts the drag, which the owner tracks.
struct TDragCase {
    const char* Description;
    int Row;  // another row each time: two presses on one spot would make a double click
    bool EscapeBeforeRelease;
    bool Dropped;
};

TEST_F(ListViewInputTest, ARowDraggedIsDroppedAtTheReleasePointOrCancelledByEscape)
{
    const TDragCase cases[] = {
        {"released", 0, false, true},
        {"escape", 1, true, false},
    };
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Description);
        int begun = 0;
        // Empty until TrackDrag has returned, so a drag still running can be told from one that
        // was cancelled, which gives false.
        std::optional<bool> tracked;
        std::vector<POINT> drops;
        // Called from within the pumping below; TrackDrag returns only when the drag has ended,
        // and until then that one ProcessMessages call does not return.
        list.OnBeginDrag = [&] {
            ++begun;
            tracked = list.TrackDrag([&](POINT screen) { drops.push_back(screen); });
        };

        const POINT from = RowCentre(c.Row);
        RECT formBounds{};
        ::GetWindowRect(form.Handle(), &formBounds);
        const POINT to{formBounds.right - 60, from.y + 40};  // beside the list, on the form
        // The drag loop runs in this thread: the hand moves the mouse from another one.
        std::thread hand([&] {
            MoveMouseTo(from);
            PressMouse(MOUSEEVENTF_LEFTDOWN);
            // Six steps with pauses carry the mouse past the system's drag distance while the
            // button is down, and let the drag loop see the way and not just its end.
            for (int step = 1; step <= 6; ++step) {
                std::this_thread::sleep_for(milliseconds(30));
                MoveMouseTo({from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6});
            }
            std::this_thread::sleep_for(milliseconds(50));
            if (c.EscapeBeforeRelease) PressKey(VK_ESCAPE);
            // The pause lets the drag loop take the Escape before the button goes up; otherwise
            // the release could count as a drop.
            std::this_thread::sleep_for(milliseconds(50));
            PressMouse(MOUSEEVENTF_LEFTUP);
        });
        const bool ended = PumpUntilTrue([&] { return tracked.has_value(); });
        // Joined before the assertion, which may leave the function: destroying a thread that is
        // still joinable ends the program, and the thread uses local variables by reference.
        hand.join();
        ASSERT_TRUE(ended) << "the drag did not end; begun " << begun;
        PumpFor(application, milliseconds(50));

        EXPECT_EQ(begun, 1);
        EXPECT_EQ(*tracked, c.Dropped);
        // The mouse capture must be given back however the drag ended, or later clicks would go to
        // the list wherever they land.
        EXPECT_NE(::GetCapture(), list.Handle());
        // A release drops exactly once and Escape not at all.
        ASSERT_EQ(drops.size(), c.Dropped ? 1u : 0u);
        if (c.Dropped) {
            EXPECT_NEAR(drops[0].x, to.x, 2);
            EXPECT_NEAR(drops[0].y, to.y, 2);
        }
    }

    // The control is not left following the button: a click selects as before.
    list.OnBeginDrag = nullptr;
    // Row 2 was in neither drag case, so its selection can only come from this click.
    ClickAt(RowCentre(2));
    EXPECT_TRUE(PumpUntilTrue([&] { return list.SelectedRows() == std::vector<int>{2}; }));
}

} // namespace
