// TfrmMacro's controls: each made with its caption on the form or its page, in dialog units of the form's font, and the layout that follows the window's size.
#include "manager/properties/macro_form_window.h"

#include <algorithm>
#include <string_view>

#include "interpreter/translation.h"
#include "manager/properties/script_memo_colouring.h"

namespace {

using namespace MacroFormIds;

// Builds the macro dialog's controls in two passes and places the ones that follow the window's
// size. The constructor's initialiser list makes the windows, the notebook's pages before the
// controls on them, because those take a page's handle as parent; its body then sets captions,
// items, password masks and fonts. LayOut moves the strips, the notebook and the Script page,
// while controls on the other pages stay where they were made. The captions here are added in
// array order and PageOf indexes the result by TMacroPage, so both must keep the same order.
constexpr const char* kPageCaptions[kMacroPageCount] = {"Script",  "Run When", "Trigger",  "AutoLogon",
                                                        "Logging", "Encryption", "Hot Key", "Group"};
// The Script page: the palette's first and least width, the memo's least width beside it, and the
// function list's lines.
constexpr int kPaletteWidth = 153;
// These widths go to the palette and the splitter as they stand, without DialogRect or DialogX, so
// unlike the controls of the other pages they do not grow with the form's font.
constexpr int kMinimumPaletteWidth = 35;
constexpr int kMinimumMemoWidth = 100;
constexpr int kSplitterThickness = 4;
constexpr int kFunctionListItemHeight = 14;

// The position in this array is the day's index throughout: caption i goes to the check box with
// id chkM + i, and the form state reads and writes that box as Days[i]. Reordering the names alone
// would store the wrong days.
constexpr const char* kDayCaptions[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};

// The returned pointers refer to pages that belong to the book, so they are valid only as long as
// it is. Members are initialised in the order the class declares them, so the notebook has to be
// declared before Pages, and Pages before the controls that sit on a page.
std::array<TTabPage*, kMacroPageCount> AddPages(TTabBook& book)
{
    std::array<TTabPage*, kMacroPageCount> pages{};
    for (int i = 0; i < kMacroPageCount; ++i) pages[static_cast<size_t>(i)] = &book.AddPage(kPageCaptions[i]);
    return pages;
}

// Gives the window handle that a page's controls are created under. The enumerator's value is used
// directly as the array index, with no range check, so a new page needs an enumerator, a caption
// and a matching kMacroPageCount together.
HWND PageOf(const std::array<TTabPage*, kMacroPageCount>& pages, TMacroPage page)
{
    return pages[static_cast<size_t>(page)]->Handle();
}

// Works for any control that has SetText and SetVisible. The caption is handed over as it is; only
// hints are put through Tr, in ReadyButton.
template <typename TControl>
void Ready(TControl& control, const std::string& caption)
{
    control.SetText(caption);
    control.SetVisible(true);
}

// An empty hint, the default, leaves the button's hint alone, as for "&Run"; a given one is
// translated first.
void ReadyButton(TBitmapButton& button, const std::string& caption, const std::string& hint = {})
{
    Ready(button, caption);
    if (!hint.empty()) button.SetHint(Tr(hint));
}

// A page is a plain face under its controls: clipping its children would leave the inside of a
// group box unpainted (black).
void PaintUnderChildren(HWND page)
{
    // Only the WS_CLIPCHILDREN bit is cleared; the page's other style bits are read first and
    // written back unchanged.
    const LONG_PTR style = ::GetWindowLongPtrA(page, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN);
    ::SetWindowLongPtrA(page, GWL_STYLE, style);
}

// Callback for EnumChildWindows, with the font handle travelling in the LPARAM. The enumeration
// also goes down into nested windows, so one call from the constructor reaches the controls on the
// notebook's pages as well as those on the form.
BOOL CALLBACK SetFontOfOne(HWND window, LPARAM font)
{
    char className[32] = {};
    ::GetClassNameA(window, className, sizeof(className));
    // The script memo is a Scintilla window and is left out by its class name. The answer is still
    // TRUE, since FALSE would end the enumeration and leave the windows after it without the font.
    if (std::string_view(className) == "Scintilla") return TRUE;
    ::SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    // The font is sent with FALSE, so no control repaints at this moment; TRUE carries the
    // enumeration on to the next window.
    return TRUE;
}

} // namespace

// Handles the combo's own WM_COMMAND notifications and calls OnDropDown when the list is about to
// open. The message then goes on to TComboBox in every case, so its usual handling and result are
// kept.
bool TDropDownCombo::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Windows sends CBN_DROPDOWN before the list becomes visible, so a handler that refills the
    // items here, as the hot-key combo's does, changes what this very opening shows.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN && OnDropDown) OnDropDown();
    return TComboBox::Reflected(message, wParam, lParam, result);
}

// Pairs an edit with an up-down that works on it. The edit must be declared before the up-down in
// the class, because the up-down's construction already needs the edit's window handle.
TNumberField::TNumberField(HWND page, int editId, int upDownId, const RECT& bounds, int minimum, int maximum)
    : Edit(page, editId, bounds), UpDown(page, upDownId, Edit.Handle())
{
    // The range is given to the up-down, not to the edit. The form state is read from the edit's
    // text, so a typed number is not bounded by this line.
    UpDown.SetRange(minimum, maximum);
    Edit.SetVisible(true);
}

// The pages' controls by the dialog units of the form's font; the strips and the notebook are placed
// by LayOut.
TMacroFormControls::TMacroFormControls(TDialogForm& f)
    : lblName(f.Handle(), -1, "Macro Name:", f.DialogRect(4, 7, 46, 10), f.Font()),
      txtName(f.Handle(), MacroFormIds::txtName, f.DialogRect(52, 5, 200, 12)),
      btnRun(f.Handle(), MacroFormIds::btnRun, f.DialogRect(260, 4, 50, 14)),
      sbPosRel(f.Handle(), MacroFormIds::sbPosRel, f.DialogRect(0, 4, 30, 14)),
      lblCursorpos(f.Handle(), MacroFormIds::lblCursorpos, "", f.DialogRect(0, 5, 56, 12), f.Font(),
                   {.Alignment = TLabelAlignment::Centre}),
      btnOK(f.Handle(), MacroFormIds::btnOK, f.DialogRect(0, 0, 50, 14)),
      btnCancel(f.Handle(), MacroFormIds::btnCancel, f.DialogRect(0, 0, 50, 14)),
      btnHelp(f.Handle(), MacroFormIds::btnHelp, f.DialogRect(0, 0, 50, 14)),
      btnOpenEditor(f.Handle(), MacroFormIds::btnOpenEditor, f.DialogRect(0, 0, 66, 14)),
      btnImport(f.Handle(), MacroFormIds::btnImport, f.DialogRect(0, 0, 50, 14)),
      StatusBar1(f.Handle()),
      TabbedNotebook1(f.Handle(), MacroFormIds::TabbedNotebook1, f.DialogRect(4, 22, 300, 200)),
      Pages(AddPages(TabbedNotebook1)),
      tvCommands(PageOf(Pages, TMacroPage::Script), MacroFormIds::tvCommands, {0, 0, kPaletteWidth, 100}),
      Splitter1({.Parent = PageOf(Pages, TMacroPage::Script),
                 .Position = kPaletteWidth,
                 .Thickness = kSplitterThickness,
                 .MinLeft = kMinimumPaletteWidth,
                 .MinRight = kMinimumMemoWidth}),
      lstScript(PageOf(Pages, TMacroPage::Script), MacroFormIds::lstScript, {0, 0, 100, 100}),
      QuickHelp(PageOf(Pages, TMacroPage::Script), MacroFormIds::rchQH, MacroFormIds::TBXButton1, {0, 100, 100, 122}),
      lstFuncs(PageOf(Pages, TMacroPage::Script), MacroFormIds::lstFuncs, kFunctionListItemHeight),
      // Run When.
      grpDays(PageOf(Pages, TMacroPage::RunWhen), -1, "Days :", f.DialogRect(6, 4, 84, 108), f.Font()),
      grpTime(PageOf(Pages, TMacroPage::RunWhen), -1, "Time :", f.DialogRect(98, 4, 214, 52), f.Font()),
      lblAt(PageOf(Pages, TMacroPage::RunWhen), -1, "At :", f.DialogRect(106, 20, 30, 10), f.Font()),
      Hour(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::txtHour, UDHour, f.DialogRect(138, 18, 30, 12), 0, 23),
      lblColon(PageOf(Pages, TMacroPage::RunWhen), -1, ":", f.DialogRect(171, 20, 5, 10), f.Font()),
      Minute(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::txtMin, UDMin, f.DialogRect(178, 18, 30, 12), 0, 59),
      lblRepeat(PageOf(Pages, TMacroPage::RunWhen), -1, "Repeat Every :", f.DialogRect(106, 38, 54, 10), f.Font()),
      Repeat(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::txtRepeat, UDRepeat, f.DialogRect(162, 36, 40, 12), 0,
             1440),
      lblMinutes(PageOf(Pages, TMacroPage::RunWhen), -1, "Minutes", f.DialogRect(206, 38, 40, 10), f.Font()),
      grpMonthly(PageOf(Pages, TMacroPage::RunWhen), -1, "Monthly :", f.DialogRect(98, 62, 214, 30), f.Font()),
      chkMonth(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::chkMonth, f.DialogRect(106, 76, 50, 10)),
      MonthDate(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::txtMonthDate, UDMonthDate,
                f.DialogRect(158, 74, 30, 12), 0, 31),
      lblOfEachMonth(PageOf(Pages, TMacroPage::RunWhen), -1, "of Each Month", f.DialogRect(192, 76, 70, 10),
                     f.Font()),
      btnAdvanced(PageOf(Pages, TMacroPage::RunWhen), MacroFormIds::btnAdvanced, f.DialogRect(98, 98, 76, 14)),
      // Trigger.
      lblTriggerType(PageOf(Pages, TMacroPage::Trigger), -1, "Trigger Type:", f.DialogRect(8, 10, 56, 10), f.Font()),
      cboTriggerType(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::cboTriggerType, f.DialogRect(66, 8, 110, 12)),
      lblTrigger(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::lblTrigger, "Trigger:", f.DialogRect(8, 30, 56, 10),
                 f.Font()),
      cboTrigger(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::cboTrigger, f.DialogRect(66, 28, 110, 12)),
      lblTriggerLabel(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::lblTriggerLabel, "",
                      f.DialogRect(8, 50, 56, 10), f.Font()),
      txtTrigger(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::txtTrigger, f.DialogRect(66, 48, 190, 12)),
      btnTriggerBrowse(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::btnTriggerBrowse,
                       f.DialogRect(260, 47, 46, 14)),
      chkWinVis(PageOf(Pages, TMacroPage::Trigger), MacroFormIds::chkWinVis, f.DialogRect(66, 66, 120, 10)),
      // AutoLogon.
      chkAutoLogon(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::chkAutoLogon, f.DialogRect(8, 8, 300, 10)),
      chkServiceUser(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::chkServiceUser, f.DialogRect(8, 22, 300, 10)),
      lblALUsername(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::lblALUsername, "Username:",
                    f.DialogRect(8, 42, 64, 10), f.Font()),
      txtALUsername(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::txtALUsername, f.DialogRect(74, 40, 140, 12)),
      lblALPassword(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::lblALPassword, "Password:",
                    f.DialogRect(8, 58, 64, 10), f.Font()),
      txtALPassword(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::txtALPassword, f.DialogRect(74, 56, 140, 12)),
      lblALVerifyPassword(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::lblALVerifyPassword, "Verify Password:",
                          f.DialogRect(8, 74, 64, 10), f.Font()),
      txtALVerifyPassword(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::txtALVerifyPassword,
                          f.DialogRect(74, 72, 140, 12)),
      lblXPAL(PageOf(Pages, TMacroPage::AutoLogon), MacroFormIds::lblXPAL, "", f.DialogRect(8, 92, 300, 56), f.Font()),
      // Logging.
      chkLogging(PageOf(Pages, TMacroPage::Logging), MacroFormIds::chkLogging, f.DialogRect(8, 8, 200, 10)),
      chkPurge(PageOf(Pages, TMacroPage::Logging), MacroFormIds::chkPurge, f.DialogRect(8, 22, 200, 10)),
      lblLogFile(PageOf(Pages, TMacroPage::Logging), -1, "Log File :", f.DialogRect(8, 40, 40, 10), f.Font()),
      txtLogFile(PageOf(Pages, TMacroPage::Logging), MacroFormIds::txtLogFile, f.DialogRect(50, 38, 200, 12)),
      Button2(PageOf(Pages, TMacroPage::Logging), MacroFormIds::Button2, f.DialogRect(254, 37, 52, 14)),
      rgLogLevel(PageOf(Pages, TMacroPage::Logging), MacroFormIds::rgLogLevel, f.DialogRect(8, 58, 298, 56)),
      // Encryption.
      chkEncrypt(PageOf(Pages, TMacroPage::Encryption), MacroFormIds::chkEncrypt, f.DialogRect(8, 8, 200, 10)),
      lblPassword(PageOf(Pages, TMacroPage::Encryption), -1, "Password:", f.DialogRect(8, 26, 64, 10), f.Font()),
      txtPassword(PageOf(Pages, TMacroPage::Encryption), MacroFormIds::txtPassword, f.DialogRect(74, 24, 120, 12)),
      lblVerify(PageOf(Pages, TMacroPage::Encryption), -1, "Verify Password:", f.DialogRect(8, 42, 64, 10), f.Font()),
      txtVerify(PageOf(Pages, TMacroPage::Encryption), MacroFormIds::txtVerify, f.DialogRect(74, 40, 120, 12)),
      chkPassRunNow(PageOf(Pages, TMacroPage::Encryption), MacroFormIds::chkPassRunNow, f.DialogRect(8, 60, 300, 10)),
      chkPassSched(PageOf(Pages, TMacroPage::Encryption), MacroFormIds::chkPassSched, f.DialogRect(8, 74, 300, 10)),
      // Hot Key.
      chkHotKey(PageOf(Pages, TMacroPage::HotKey), MacroFormIds::chkHotKey, f.DialogRect(8, 8, 300, 10)),
      cboSysKeys(PageOf(Pages, TMacroPage::HotKey), MacroFormIds::cboSysKeys, f.DialogRect(20, 24, 80, 12)),
      lblDash(PageOf(Pages, TMacroPage::HotKey), -1, "-", f.DialogRect(104, 26, 6, 10), f.Font()),
      cboHotKey(PageOf(Pages, TMacroPage::HotKey), MacroFormIds::cboHotKey, f.DialogRect(112, 24, 50, 12)),
      chkFreeFormHotKey(PageOf(Pages, TMacroPage::HotKey), MacroFormIds::chkFreeFormHotKey,
                        f.DialogRect(8, 46, 70, 10)),
      HotKey1(PageOf(Pages, TMacroPage::HotKey), MacroFormIds::HotKey1, f.DialogRect(80, 44, 100, 12)),
      // Group.
      lblGroups(PageOf(Pages, TMacroPage::Group), -1, "Put This Macro In The Following Group:",
                f.DialogRect(8, 8, 250, 10), f.Font()),
      cboGroups(PageOf(Pages, TMacroPage::Group), MacroFormIds::cboGroups, f.DialogRect(8, 22, 200, 12)),
      chkQuickLaunch(PageOf(Pages, TMacroPage::Group), MacroFormIds::chkQuickLaunch, f.DialogRect(8, 42, 250, 10))
{
    // From here on the windows exist, and the body gives them their text, items and visibility.
    // The labels and group boxes got their text in the initialiser list.
    ReadyButton(btnRun, "&Run");
    ReadyButton(sbPosRel, "Cursor", "Cursor Position Options");
    ::SetWindowLongPtrA(lblCursorpos.Handle(), GWL_STYLE, ::GetWindowLongPtrA(lblCursorpos.Handle(), GWL_STYLE) | SS_SUNKEN);
    ReadyButton(btnOK, "&OK", "Save Changes and Close");
    ReadyButton(btnCancel, "&Cancel", "Discard Changes and Close");
    ReadyButton(btnHelp, "&Help");
    ReadyButton(btnOpenEditor, "Advanced &Editor", "Full Editor, Debugger, Dialog Designer, Code Snippets ...");
    ReadyButton(btnImport, "I&mport...", "Import Script File");
    txtName.SetVisible(true);
    StatusBar1.SetText(0, Tr("Press F1 For Help"));
    TabbedNotebook1.SetVisible(true);
    // This has to cover the pages themselves, since the group boxes of the Run When page are their
    // children and show the page's face inside.
    for (TTabPage* page : Pages) PaintUnderChildren(page->Handle());

    lstScript.SetVisible(true);
    UseScriptColouring(lstScript);
    QuickHelp.SetVisible(true);

    // The seven boxes are made in a loop, so the ids from chkM on must be consecutive. Rows are 13
    // units apart: Monday is at 16 and Sunday at 16 + 6 * 13 = 94, ending at 104, within the "Days
    // :" box that ends at 112.
    for (int i = 0; i < 7; ++i) {
        // Each box is held by a unique_ptr, so its address does not change while Days grows; the
        // handlers are attached to it later, in BindHandlers.
        Days.push_back(std::make_unique<TCheckButton>(PageOf(Pages, TMacroPage::RunWhen), chkM + i,
                                                      f.DialogRect(14, 16 + i * 13, 70, 10)));
        Ready(*Days.back(), kDayCaptions[i]);
    }
    Ready(chkMonth, "On the :");
    ReadyButton(btnAdvanced, "Advanced Options");

    // The item order carries meaning: ShowState selects the row by the trigger type's numeric
    // value and StateOfControls casts the row back to TTriggerType, so the items must follow that
    // enumeration.
    std::vector<std::string> types(kTriggerTypeItems.begin(), kTriggerTypeItems.end());
    cboTriggerType.SetItems(types);
    Ready(cboTriggerType, "");
    // No items are set here, because they depend on the trigger type; ShowTriggerType fills this
    // combo each time a type is shown or chosen.
    Ready(cboTrigger, "");
    txtTrigger.SetVisible(true);
    ReadyButton(btnTriggerBrowse, "Browse...");
    Ready(chkWinVis, std::string(kOnlyWhenVisibleCaption));

    Ready(chkAutoLogon, "Unlock Computer To Run This Script. Then Lock Again.");
    Ready(chkServiceUser, "When Started By Scheduler Service Run As User Below.");
    for (TLineEdit* edit : {&txtALUsername, &txtALPassword, &txtALVerifyPassword}) edit->SetVisible(true);
    // The mask changes only what is drawn. SecretOf still gets the typed characters from the edit.
    txtALPassword.SetPasswordChar('*');
    txtALVerifyPassword.SetPasswordChar('*');

    Ready(chkLogging, "Log Progress Of Macro");
    Ready(chkPurge, "Empty Log File Before Each Run");
    txtLogFile.SetVisible(true);
    ReadyButton(Button2, "Browse ...");
    rgLogLevel.SetText("Log Level : ");
    // The row number is what the form state stores as LogLevelIndex, so inserting or reordering
    // levels would change the meaning of macros already saved.
    rgLogLevel.SetItems({"Log entry after running step.", "Log entry before running step.",
                         "Log start and completion of each step."});
    rgLogLevel.SetVisible(true);

    Ready(chkEncrypt, "Encrypt This Macro ?");
    txtPassword.SetVisible(true);
    txtVerify.SetVisible(true);
    txtPassword.SetPasswordChar('*');
    txtVerify.SetPasswordChar('*');
    Ready(chkPassRunNow, "Password Required To Run Macro Using 'Run Now' Button ?");
    Ready(chkPassSched, "Password Required When Macro Run From Schedule ?");

    Ready(chkHotKey, "Assign The Following Windows HotKey To This Macro.");
    // Both hot-key combos get their items from RestoreHotKeyLists when a state is shown, and the
    // key list is narrowed again whenever the modifier changes or the list opens.
    Ready(cboSysKeys, "");
    Ready(cboHotKey, "");
    Ready(chkFreeFormHotKey, "Type a HotKey:");
    HotKey1.SetVisible(true);

    // The group names come from FillGroups when a macro is shown, so a new form starts without
    // them.
    Ready(cboGroups, "");
    Ready(chkQuickLaunch, "Show In System Tray Quick Launch Group.");

    // Every control in the form's font; the memo, the quick-help strip and the function list keep their own.
    ::EnumChildWindows(f.Handle(), SetFontOfOne, reinterpret_cast<LPARAM>(f.Font()));
    // The enumeration above skips only the memo, so the quick-help strip and the function list
    // have just received the form's font. Their own is put back here, which works only after that
    // call.
    QuickHelp.Strip().Look().ApplyFont(QuickHelp.Strip().Handle());
    lstFuncs.Look().ApplyFont(lstFuncs.Handle());
}

// The top strip across the top, the bottom strip and the status bar along the bottom, the notebook
// between them, and the memo over the whole Script page.
void TfrmMacro::TForm::LayOut()
{
    // The client rectangle starts at 0, 0, so its right and bottom edges serve directly as width
    // and height.
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int width = client.right;
    // Distances are converted from dialog units on each call, the same units the constructor used,
    // so the strips stay in proportion to the form's font.
    const int margin = DialogX(4);
    const int buttonWidth = DialogX(50);
    const int buttonHeight = DialogY(14);
    const int gap = DialogX(4);

    // The status bar is sized first, because its height decides where the buttons go, and the
    // buttons' top in turn decides how tall the notebook may be.
    controls_.StatusBar1.Resize();
    const int statusTop = client.bottom - controls_.StatusBar1.Height();
    const int buttonsTop = statusTop - buttonHeight - DialogY(4);

    // The top strip from the right: Run, the cursor monitor's panel and its button, then the name.
    int stripRight = width - margin - buttonWidth;
    ::MoveWindow(controls_.btnRun.Handle(), stripRight, DialogY(4), buttonWidth, buttonHeight, TRUE);
    const int panelWidth = DialogX(56);
    // stripRight is the left edge of the control placed last. The panel is set off from Run by a
    // gap, while the cursor button below gets none and so touches the panel.
    stripRight -= gap + panelWidth;
    ::MoveWindow(controls_.lblCursorpos.Handle(), stripRight, DialogY(5), panelWidth, DialogY(12), TRUE);
    const int monitorWidth = DialogX(30);
    stripRight -= monitorWidth;
    ::MoveWindow(controls_.sbPosRel.Handle(), stripRight, DialogY(4), monitorWidth, buttonHeight, TRUE);
    // The edit starts at the column the constructor gave it, right of the label, and takes what
    // the strip leaves. In a window 314 units wide the strip begins at 170, leaving 170 - 4 - 52 =
    // 114 for the name. It is never narrower than 40 units, so in a small window it runs under the
    // strip instead of getting a negative width.
    const int nameLeft = DialogX(52);
    ::MoveWindow(controls_.txtName.Handle(), nameLeft, DialogY(5), std::max(DialogX(40), stripRight - gap - nameLeft),
                 DialogY(12), TRUE);

    // The top buttons end at 4 + 14 = 18 units, so the notebook starts 4 units below them. Both
    // its sizes are held at 0 or more for windows too small to leave it room.
    const int bookTop = DialogY(22);
    ::MoveWindow(controls_.TabbedNotebook1.Handle(), margin, bookTop, std::max(0, width - 2 * margin),
                 std::max(0, buttonsTop - DialogY(4) - bookTop), TRUE);

    // The buttons are placed from the right edge inwards, so the list runs backwards: Help is
    // outermost, then Cancel, then OK. At 314 units of width their left edges are 260, 206 and
    // 152.
    int right = width - margin;
    for (TBitmapButton* button : {&controls_.btnHelp, &controls_.btnCancel, &controls_.btnOK}) {
        right -= buttonWidth;
        ::MoveWindow(button->Handle(), right, buttonsTop, buttonWidth, buttonHeight, TRUE);
        right -= gap;
    }
    // The editor button has its own width for its longer caption, and Import starts one gap after
    // it.
    const int editorWidth = DialogX(66);
    ::MoveWindow(controls_.btnOpenEditor.Handle(), margin, buttonsTop, editorWidth, buttonHeight, TRUE);
    ::MoveWindow(controls_.btnImport.Handle(), margin + editorWidth + gap, buttonsTop, buttonWidth, buttonHeight, TRUE);

    // This comes last, after the notebook has its new size, because the memo is fitted to the page
    // inside it.
    LayOutScriptPage();
}
