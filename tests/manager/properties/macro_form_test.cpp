// Tests of TfrmMacro on real windows: the enabling rules of its pages, Ctrl+Tab, records loaded and saved unchanged, the first failing check and its page, every way out (asking when modified, the hot keys given back), the failed script write, the trailing-blank question, the logon rule of old systems, the editor window it opens (a stand-in editor) and what it gives that editor, the Run button and the debug copies (enciphered like the macro, their folders), the dialog left alone while the editor debugs, and pictures of two pages.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "interpreter/cipher.h"
#include "interpreter/translation.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "manager/properties/macro_form.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace MacroFormIds;
using namespace std::chrono_literals;

constexpr char kDataFolder[] = "C:\\data";
constexpr char kTempFolder[] = "C:\\temp";

// The disk of the save step, in memory: files by path, and a script write that can be made to fail.
class TMemorySaveServices final : public TMacroSaveServices {
public:
    std::string GroupFolder(const std::string& group) override
    {
        return group.empty() ? kDataFolder : std::string(kDataFolder) + "\\" + group;
    }
    bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) override
    {
        if (FailScripts && path.ends_with(".scp")) {
            reason = "The file is in use.";
            return false;
        }
        for (const std::string& folder : ReadOnlyFolders)
            if (path.rfind(folder + "\\", 0) == 0) {
                reason = "Access is denied.";
                return false;
            }
        Files[path] = std::string(bytes);
        return true;
    }
    bool FileExists(const std::string& path) override { return Files.contains(path); }
    void DeleteOneFile(const std::string& path) override
    {
        Files.erase(path);
        ++Deletes;
    }
    void DeleteFilesAtOnce(const std::vector<std::string>& paths) override
    {
        for (const std::string& path : paths) Files.erase(path);
    }
    bool SaveTable() override
    {
        ++TableSaves;
        return true;
    }
    std::string ScriptKeyPrefix() override { return "prefix"; }
    std::string PasswordFileKey() override { return "pwdkey"; }

    std::map<std::string, std::string> Files;
    bool FailScripts = false;
    // Folders where no file can be written.
    std::vector<std::string> ReadOnlyFolders;
    int TableSaves = 0;
    std::atomic<int> Deletes{0};
};

// What the stand-in editor was asked and what it is to do.
struct TEditorLog {
    std::atomic<int> Made{0};
    std::atomic<int> Opened{0};
    std::atomic<bool> EditorOnly{false};
    std::string AlonePath;
    // Over the hidden dialog: the text the user leaves in the editor before closing it.
    std::string TypedWhileModal;
    // The editor's own close question answered Cancel: it stays open.
    std::atomic<bool> RefusesClose{false};
    // Run as the editor opens for the macro, on the dialog's thread.
    std::function<void(TMacroEditorHost&)> WhenOpened;
    // The editor's debug copy (its folder by the editor's mode).
    std::string DebugFile = "C:\\data\\Work\\__debug.dbg";
    // The editor's debug run (started by kStartDebugRun) has ended.
    std::atomic<bool> DebugRunEnded{false};
    // The help the dialog handed the editor (help context, keyword).
    std::function<void(int, const std::string&)> ShowHelp;
};

// Posted to the stand-in editor: it starts a debug run of its text as its Step does.
constexpr UINT kStartDebugRun = WM_APP + 7;

// The editor's side of the debugger, as a window that never debugs shows it.
class TQuietDebugView final : public TDebugEditorView {
public:
    intptr_t Window() const override { return 0; }
    int32_t LineCount() const override { return 0; }
    std::string Line(int32_t) const override { return {}; }
    std::string Text() const override { return {}; }
    void SpliceLines(int32_t, const std::vector<std::string>&) override {}
    void RestoreText(const std::string&) override {}
    void PutCaretAtLineStart(int32_t) override {}
    int32_t FirstVisibleLine() const override { return 0; }
    int32_t LastVisibleLine() const override { return 0; }
    void ScrollLines(int32_t) override {}
    std::vector<std::string> WatchItems() const override { return {}; }
    int32_t WatchTopIndex() const override { return 0; }
    void SetWatchItems(const std::vector<std::string>&) override {}
    void SetWatchTopIndex(int32_t) override {}
    void SetLineMarker(int32_t, bool) override {}
    bool RefocusOn() const override { return false; }
    void EnableRun() override {}
    void EndDebugging(bool) override {}
    std::string DebugFile() const override { return file_; }

    explicit TQuietDebugView(const std::string& file) : file_(file) {}

private:
    const std::string& file_;
};

constexpr char kFakeEditorClass[] = "TFakeEditor";

// The editor window as the dialog sees it, on a plain window whose caption is its text; its close box
// closes it as the editor's does: beside the visible dialog it marks the dialog saved, over the hidden
// one it hands its text back and runs the OK step, and it stays open while the dialog is not saved.
class TFakeEditor final : public TMacroScriptEditor {
public:
    TFakeEditor(const TMacroEditorServices& services, TEditorLog& log) : host_(services.Dialog), log_(log)
    {
        log_.EditorOnly = services.EditorOnly;
        log_.ShowHelp = services.ShowHelp;
        static const ATOM windowClass = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = Procedure;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = kFakeEditorClass;
            return ::RegisterClassA(&wc);
        }();
        static_cast<void>(windowClass);
        window_ = ::CreateWindowExA(0, kFakeEditorClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
        ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TFakeEditor() override { ::DestroyWindow(window_); }

    void OpenForMacro() override
    {
        ++log_.Opened;
        if (log_.WhenOpened) log_.WhenOpened(host_);
        ::SetWindowTextA(window_, host_.ScriptText().c_str());
        ::ShowWindow(window_, SW_SHOW);
        host_.SetEditorOpen(true);
        if (host_.Visible()) return;
        // Modal over the hidden dialog: the user types, then closes the window.
        ::SetWindowTextA(window_, log_.TypedWhileModal.c_str());
        Close();
    }
    void OpenAlone(const std::string& path) override
    {
        log_.AlonePath = path;
        ::ShowWindow(window_, SW_SHOW);
    }
    HWND Handle() const override { return window_; }
    bool Visible() const override { return ::IsWindowVisible(window_) != FALSE; }
    void FocusVisible() override { ::SetForegroundWindow(window_); }
    std::string Text() const override
    {
        std::string text(static_cast<size_t>(::GetWindowTextLengthA(window_)) + 1, '\0');
        text.resize(static_cast<size_t>(::GetWindowTextA(window_, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    bool Close() override
    {
        // As the editor does, it stays while it debugs.
        if (log_.RefusesClose || host_.Debugger().Running()) return false;
        host_.SetEditorOpen(false);
        if (host_.Visible()) {
            host_.SetSaved();
        } else {
            host_.TakeScriptText(Text());
            host_.RunOkStep();
        }
        if (!host_.Saved()) {
            host_.SetEditorOpen(true);
            return false;
        }
        ::ShowWindow(window_, SW_HIDE);
        return true;
    }
    TDebugEditorView& DebugView() override { return debugView_; }

    // A debug run of the editor's text from its debug copy, returning once the run ended.
    void DebugRun()
    {
        const std::optional<std::string> mode = host_.WriteDebugCopy(log_.DebugFile, Text());
        if (mode)
            host_.Debugger().Run({.Name = host_.MacroName(),
                                  .ScriptFile = log_.DebugFile,
                                  .EncryptionMode = *mode,
                                  .Excluded1 = reinterpret_cast<intptr_t>(window_),
                                  .Excluded2 = reinterpret_cast<intptr_t>(host_.Handle())});
        log_.DebugRunEnded = true;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* editor = reinterpret_cast<TFakeEditor*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_CLOSE && editor) {
            editor->Close();
            return 0;
        }
        if (message == kStartDebugRun && editor) {
            editor->DebugRun();
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    TMacroEditorHost& host_;
    TEditorLog& log_;
    HWND window_ = nullptr;
    TQuietDebugView debugView_{log_.DebugFile};
};

// The command definitions of the dialog's palette, quick help and function list.
constexpr char kCommandDefinitions[] =
    "[Message]\r\nDescription=Shows a message box\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[MessageModal]\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Send]\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Let]\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Value:\r\n";

// Macros of other names that hold CTRL-ALT with A and the free-form Ctrl+J.
const std::string kOtherMacro = "Other:2:00:00:0:0:0:0:\"\":0::1A:nn:nn:0::00:00:1::H::I:Y:0::\r\n"
                                "Other2:2:00:00:0:0:0:0:\"\":0::VK-Ctrl+J:nn:nn:0::00:00:1::H::I:Y:0::";
constexpr int kOtherMacros = 2;

class MacroFormTest : public ManagerDialogTest {
protected:
    MacroFormTest() { table.LoadText(kOtherMacro + "\r\n"); }

    TMacroFormContext Context()
    {
        return TMacroFormContext{
            .Application = application,
            .Settings = settings,
            .Table = table,
            .Files = files,
            .MainWindow = [this] { return Owner(); },
            .GroupNames = [] { return std::vector<std::string>{"", "Work", "Work\\Reports"}; },
            .RefreshListAndSelect = [this](const std::string& name) { refreshed.push_back(name); },
            .SearchBarActive = [] { return false; },
            .UnregisterHotKeys = [this] { ++unregistered; },
            .RegisterHotKeys = [this] { ++registered; },
            .SetSchedulerRunning = [](bool) {},
            .Debugger = DebuggerServices(),
            .RunDebug = [this](TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2,
                               std::string_view password) { RunDebug(arguments, excluded1, excluded2, password); },
            .TempFolder = kTempFolder,
            .DataFolder = kDataFolder,
            .ShowHelp = [this](int context) { helpContexts.push_back(context); },
            .CommandDefinitionsPath = definitionsPath,
            .ShowKeywordHelp = [this](const std::string& keyword) { helpKeywords.push_back(keyword); },
            .OpenCaptureTool = {},
            .SystemVersion = [this] { return systemVersion; },
            .EditorFactory = [this](const TMacroEditorServices& services) -> std::unique_ptr<TMacroScriptEditor> {
                ++editorLog.Made;
                return std::make_unique<TFakeEditor>(services, editorLog);
            },
            .ShowAbout = {},
            .ViewSystemWindows = {},
            .CreateExe = {},
        };
    }

    // The program's reach as the debugger sees it: the stop, and the disk in memory.
    TDebuggerServices DebuggerServices()
    {
        TDebuggerServices services;
        services.StopMacro = [this] { stopRequested = true; };
        services.FileExists = [this](const std::string& path) { return files.FileExists(path); };
        services.DeleteOneFile = [this](const std::string& path) { files.DeleteOneFile(path); };
        return services;
    }

    // A debug run as the program gets it: what it was given and what the disk held while it ran; the
    // run goes on until it is stopped (a breakpoint line holds it) when `holdRun` says so.
    void RunDebug(TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2, std::string_view password)
    {
        stopRequested = false;
        debugRuns.push_back({.Name = arguments.Name,
                             .ScriptFile = arguments.ScriptFile,
                             .Mode = arguments.EncryptionMode,
                             .Password = std::string(password),
                             .DebugMode = arguments.DebugMode ? *arguments.DebugMode : -1,
                             .HostCells = !arguments.ContinueCell && !arguments.OnLineChanged,
                             .Excluded1 = reinterpret_cast<HWND>(excluded1),
                             .Excluded2 = reinterpret_cast<HWND>(excluded2),
                             .Disk = files.Files});
        while (holdRun && !stopRequested && !endRun) {
            application.ProcessMessages();
            ::Sleep(1);
        }
        endRun = false;
    }

    // Opens the record (with its script lines and password) and runs `drive` on the dialog.
    std::string Edit(const std::string& line, const std::vector<std::string>& script,
                     const std::function<void(const TDialogDriver&, const TDrivenWindow&)>& drive,
                     const std::string& password = {})
    {
        TMacroEditOpening opening;
        opening.Record = ParseMacroLine(line);
        opening.GroupFolder = kDataFolder;
        for (const std::string& text : script) opening.Lines.emplace_back().Assign(text);
        opening.Password.Assign(password);
        TDialogScript run([&](const TDialogDriver& driver) { drive(driver, driver.WaitForWindow(kMacroFormClass, kMacroFormCaption)); });
        form.Open(opening);
        return run.Join();
    }

    std::string New(const std::function<void(const TDialogDriver&, const TDrivenWindow&)>& drive)
    {
        TDialogScript run([&](const TDialogDriver& driver) { drive(driver, driver.WaitForWindow(kMacroFormClass, kMacroFormCaption)); });
        form.NewMacro("Work");
        return run.Join();
    }

    // The command definitions the dialog reads as it is made.
    ScratchFolder scratch;
    std::string definitionsPath = scratch.Write("comdef.ini", kCommandDefinitions);
    std::vector<std::string> helpKeywords;
    TMemorySettingsStore settings;
    TMacroTable table;
    TMemorySaveServices files;
    std::vector<std::string> refreshed;
    std::vector<std::string> runs;
    std::vector<int> helpContexts;
    int unregistered = 0;
    int registered = 0;
    std::pair<DWORD, DWORD> systemVersion{VER_PLATFORM_WIN32_NT, 10};
    TEditorLog editorLog;
    // The debug runs asked for, and how they end.
    struct TDebugRunSeen {
        std::string Name;
        std::string ScriptFile;
        std::string Mode;
        std::string Password;
        int32_t DebugMode = 0;
        bool HostCells = false;  // the host form's cells and notifications, no debugger's
        HWND Excluded1 = nullptr;
        HWND Excluded2 = nullptr;
        std::map<std::string, std::string> Disk;  // every file while the run went on
    };
    std::vector<TDebugRunSeen> debugRuns;
    bool holdRun = false;
    bool stopRequested = false;
    // Set by the driver's thread: the held run ends as if it reached its last line.
    std::atomic<bool> endRun{false};
    TfrmMacro form{Context()};
};

// ---- Driving the dialog from the driver's thread; each call returns once the dialog handled it.

HWND Book(const TDrivenWindow& form) { return form.Control(TabbedNotebook1); }

int ActivePage(const TDrivenWindow& form) { return static_cast<int>(::SendMessageA(Book(form), TCM_GETCURSEL, 0, 0)); }

// The page shown as a click on its tab shows it.
void ShowPage(const TDrivenWindow& form, int page)
{
    ::SendMessageA(Book(form), TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    NMHDR header{Book(form), static_cast<UINT_PTR>(TabbedNotebook1), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(form.Handle(), WM_NOTIFY, TabbedNotebook1, reinterpret_cast<LPARAM>(&header));
}

void Press(const TDrivenWindow& form, int id) { ::SendMessageA(form.Control(id), BM_CLICK, 0, 0); }

// An item chosen as the user picks it.
void Choose(const TDrivenWindow& form, int id, int index)
{
    const HWND combo = form.Control(id);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void DropDown(const TDrivenWindow& form, int id)
{
    const HWND combo = form.Control(id);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), reinterpret_cast<LPARAM>(combo));
}

std::vector<std::string> ComboItems(const TDrivenWindow& form, int id)
{
    std::vector<std::string> items;
    const HWND combo = form.Control(id);
    const auto count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

std::string ComboText(const TDrivenWindow& form, int id)
{
    const HWND combo = form.Control(id);
    const auto index = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (index < 0) return {};
    char text[64] = {};
    ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The memo's text replaced as typing over all of it would (the memo takes bytes: Scintilla's SCI_SETTEXT).
void SetScript(const TDrivenWindow& form, const std::string& text)
{
    ::SendMessageA(form.Control(lstScript), 2181, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool Checked(const TDrivenWindow& form, int id) { return form.CheckState(id) == BST_CHECKED; }

// Text typed into an edit, over what it held.
void Type(const TDrivenWindow& form, int id, const std::string& text)
{
    const HWND edit = form.Control(id);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text) ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
}

// A key pressed as the user presses it, with Ctrl held when asked.
void PressKey(WORD key, bool control)
{
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (control) add(VK_CONTROL, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// ---- Enabling rules.

struct TRuleCase {
    const char* Name;
    int Page;
    std::function<void(const TDrivenWindow&)> Act;
    std::vector<std::pair<int, bool>> Enabled;
    std::vector<std::pair<int, bool>> Checked;
};

TEST_F(MacroFormTest, EachPageEnablesItsControlsByItsRules)
{
    const std::vector<TRuleCase> cases = {
        {"a new macro logs nothing", 4, nullptr,
         {{chkPurge, false}, {txtLogFile, false}, {Button2, false}, {rgLogLevel, false}}, {}},
        {"logging on", 4, [](const TDrivenWindow& f) { Press(f, chkLogging); },
         {{chkPurge, true}, {txtLogFile, true}, {Button2, true}, {rgLogLevel, true}}, {}},
        {"logging on and off again", 4,
         [](const TDrivenWindow& f) {
             Press(f, chkLogging);
             Press(f, chkLogging);
         },
         {{chkPurge, false}, {txtLogFile, false}, {Button2, false}, {rgLogLevel, false}}, {}},
        {"encryption on", 5, [](const TDrivenWindow& f) { Press(f, chkEncrypt); },
         {{txtPassword, true}, {txtVerify, true}}, {}},
        {"a password prompt alone leaves the passwords off", 5, [](const TDrivenWindow& f) { Press(f, chkPassRunNow); },
         {{txtPassword, false}, {txtVerify, false}}, {{chkPassRunNow, true}}},
        {"automatic logon checks the service box too", 3, [](const TDrivenWindow& f) { Press(f, chkAutoLogon); },
         {{txtALUsername, true}, {txtALPassword, true}, {txtALVerifyPassword, true}},
         {{chkAutoLogon, true}, {chkServiceUser, true}}},
        {"the service box off while logon stays on keeps the edits", 3,
         [](const TDrivenWindow& f) {
             Press(f, chkAutoLogon);
             Press(f, chkServiceUser);
         },
         {{txtALUsername, true}, {txtALPassword, true}}, {{chkServiceUser, false}}},
        {"logon off after the service box went off", 3,
         [](const TDrivenWindow& f) {
             Press(f, chkAutoLogon);
             Press(f, chkServiceUser);
             Press(f, chkAutoLogon);
         },
         {{txtALUsername, false}, {txtALPassword, false}, {txtALVerifyPassword, false}}, {}},
        {"the service box alone", 3, [](const TDrivenWindow& f) { Press(f, chkServiceUser); },
         {{txtALUsername, true}, {txtALVerifyPassword, true}}, {{chkAutoLogon, false}}},
        {"the combo hot key on", 6, [](const TDrivenWindow& f) { Press(f, chkHotKey); },
         {{cboSysKeys, true}, {cboHotKey, true}, {HotKey1, false}}, {{chkFreeFormHotKey, false}}},
        {"a modifier without a key", 6,
         [](const TDrivenWindow& f) {
             Press(f, chkHotKey);
             Choose(f, cboSysKeys, 37);
         },
         {{cboSysKeys, true}, {cboHotKey, false}}, {}},
        {"the free-form key takes over", 6,
         [](const TDrivenWindow& f) {
             Press(f, chkHotKey);
             Press(f, chkFreeFormHotKey);
         },
         {{cboSysKeys, false}, {cboHotKey, false}, {HotKey1, true}}, {{chkHotKey, false}}},
        {"the combo hot key again clears the free-form key", 6,
         [](const TDrivenWindow& f) {
             Press(f, chkFreeFormHotKey);
             Press(f, chkHotKey);
         },
         {{HotKey1, false}, {cboHotKey, true}}, {{chkFreeFormHotKey, false}}},
    };
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMessageAnswers answers(application, {"No"});
        EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                      ShowPage(f, c.Page);
                      if (c.Act) c.Act(f);
                      for (const auto& [id, enabled] : c.Enabled) EXPECT_EQ(f.Enabled(id), enabled) << id;
                      for (const auto& [id, checked] : c.Checked) EXPECT_EQ(Checked(f, id), checked) << id;
                      f.Close();
                  }),
                  "");
    }
}

TEST_F(MacroFormTest, TheTriggerTypeFillsTheOptionsAndShowsWhatItNeeds)
{
    struct TCase {
        int Type;
        std::vector<std::string> Options;
        std::string SubjectLabel;
        bool Panel;
        bool Visible;
        bool Browse;
    };
    const TCase cases[] = {
        {1, {"Window Opened", "Window Closed"}, "Window Title:", true, true, false},
        {2, {"File Exists", "File Does Not Exist"}, "File Name:", true, false, true},
        {3, {"Folder Exists", "Folder Does Not Exist", "New File in Folder", "File Deleted from Folder"}, "Folder Path:",
         true, false, true},
        {0, {}, "", false, false, false},
    };
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                  EXPECT_FALSE(f.ControlVisible(txtTrigger)) << "a new macro has no trigger";
                  ShowPage(f, 2);
                  for (const TCase& c : cases) {
                      SCOPED_TRACE(c.Type);
                      f.SetText(txtTrigger, "left over");
                      Choose(f, cboTriggerType, c.Type);
                      EXPECT_EQ(ComboItems(f, cboTrigger), c.Options);
                      EXPECT_EQ(ComboText(f, cboTrigger), c.Options.empty() ? "" : c.Options.front());
                      EXPECT_EQ(f.Text(lblTriggerLabel), c.SubjectLabel);
                      EXPECT_EQ(f.ControlVisible(txtTrigger), c.Panel);
                      EXPECT_EQ(f.ControlVisible(chkWinVis), c.Visible);
                      EXPECT_EQ(f.ControlVisible(btnTriggerBrowse), c.Browse);
                      EXPECT_EQ(f.Text(txtTrigger), "");
                  }
                  f.Close();
              }),
              "");
}

// The schedule's up-downs and the monthly box change the dialog (loading it does not: see the ways out);
// a minute stepped below 10 keeps its two digits.
TEST_F(MacroFormTest, ScheduleStepsMarkTheDialogAndKeepTheirDigits)
{
    const std::string line = "Daily:23456:09:05:15:0:0:0:\"\":0:::nn:nn:0::09:05:1::H:Work:I:Y:0::";
    table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(Edit(line, {}, [&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  ShowPage(f, 1);
                  ::SendMessageA(f.Control(txtMin), WM_KEYDOWN, VK_UP, 0);
                  driver.WaitUntil([&] { return f.Text(txtMin) == "06"; }, "the minute 06, not " + f.Text(txtMin));
                  Press(f, chkMonth);
                  EXPECT_EQ(f.Text(txtMonthDate), "1") << "a monthly date starts at 1";
                  Press(f, chkMonth);
                  EXPECT_EQ(f.Text(txtMonthDate), "0");
                  f.Close();
                  answers.WaitForCount(1);
              }),
              "");
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{MacroFormTexts::kSaveChanges});
}

// The key combo offers no key whose code another macro holds, for the modifier chosen, and builds its
// list again from the design list each time.
TEST_F(MacroFormTest, TheKeyListLeavesOutKeysOfOtherMacros)
{
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                  ShowPage(f, 6);
                  Press(f, chkHotKey);
                  EXPECT_EQ(ComboText(f, cboSysKeys), "CTRL-ALT");
                  std::vector<std::string> keys = ComboItems(f, cboHotKey);
                  ASSERT_EQ(keys.size(), 47u);
                  EXPECT_EQ(keys.front(), "B") << "CTRL-ALT with A is Other's";
                  EXPECT_EQ(ComboText(f, cboHotKey), "B");
                  Choose(f, cboSysKeys, 1);
                  keys = ComboItems(f, cboHotKey);
                  EXPECT_EQ(keys.size(), 48u);
                  EXPECT_EQ(ComboText(f, cboHotKey), "B") << "the key chosen before stays";
                  Choose(f, cboHotKey, 0);
                  Choose(f, cboSysKeys, 0);
                  EXPECT_EQ(ComboText(f, cboHotKey), "B") << "A is no longer offered";
                  DropDown(f, cboHotKey);
                  EXPECT_EQ(ComboItems(f, cboHotKey).size(), 47u);
                  f.Close();
              }),
              "");
}

// ---- Ctrl+Tab and the page's help.

TEST_F(MacroFormTest, CtrlTabGoesToTheNextPageAndFromTheLastBackToTheFirst)
{
    TMessageAnswers answers(application);
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  ::SetForegroundWindow(f.Handle());
                  for (const auto& [from, to] : {std::pair{7, 0}, std::pair{6, 7}, std::pair{0, 1}}) {
                      ShowPage(f, from);
                      PressKey(VK_TAB, true);
                      driver.WaitUntil([&] { return ActivePage(f) == to; }, "page " + std::to_string(to));
                      EXPECT_TRUE(f.ControlVisible(to == 0 ? lstScript : to == 1 ? chkM : cboGroups));
                  }
                  PressKey(VK_F1, false);
                  driver.WaitUntil([&] { return !helpContexts.empty(); }, "help");
                  f.Close();
              }),
              "");
    EXPECT_EQ(helpContexts, std::vector<int>{50}) << "the Run When page's help context";
}

// ---- Loading and saving.

TEST_F(MacroFormTest, ARecordOpenedAndSavedWithoutAChangeComesBackTheSame)
{
    const std::string lines[] = {
        "Daily:23456:09:30:15:0:2:1:\"C:\\Logs\\daily.log\":0::5F1:17:45:1:6/1/2024:09:30:1::H:Work:I:Y:0::",
        "Report::00:00:0:15:0:0:\"\":4::NP/:nn:nn:2::00:00:0::H:Work\\Reports:I:N:6::",
        "Rec:REC:00:00:0:0:3:0:\"D:\\r.log\":0::VK-Ctrl+Shift+K:nn:nn:0::00:00:1::H::I:Y:6::",
        "Rep:2345671:08:00:30:0:0:0:\"\":0::XQ:18:00:0:6/2/2024:14:30:1::H:Work:I:Y:0::",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
        TMessageAnswers answers(application);
        const std::string password = ParseMacroLine(line).EncryptionMode == "4" ? "secret" : "";
        EXPECT_EQ(Edit(line, {"Message>Hello"}, [&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      EXPECT_EQ(ActivePage(f), 0);
                      EXPECT_FALSE(f.Enabled(txtName));
                      Press(f, btnOK);
                      driver.WaitUntilClosed(f);
                  }, password),
                  "");
        ASSERT_EQ(table.Count(), kOtherMacros + 1);
        EXPECT_EQ(table.Line(kOtherMacros), line);
        EXPECT_TRUE(form.Saved());
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{});
    }
}

TEST_F(MacroFormTest, ANewMacroIsSavedWithItsScriptAndTheListShowsIt)
{
    TMessageAnswers answers(application);
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  EXPECT_TRUE(f.Enabled(txtName));
                  Type(f, txtName, "Fresh");
                  SetScript(f, "Let>x=1\r\nMessage>%x%");
                  Press(f, btnOK);
                  driver.WaitUntilClosed(f);
              }),
              "");
    ASSERT_EQ(table.Count(), kOtherMacros + 1);
    // A new macro may be run by the scheduler service: logon mode 6.
    EXPECT_EQ(table.Line(kOtherMacros), "Fresh::00:00:0:0:0:0:\"\":0:::nn:nn:0::00:00:1::H:Work:I:Y:6::");
    EXPECT_EQ(files.Files["C:\\data\\Work\\Fresh.scp"], "Let>x=1\r\nMessage>%x%");
    EXPECT_EQ(refreshed, std::vector<std::string>{"Fresh"});
}

// ---- The checks of OK.

TEST_F(MacroFormTest, TheFirstFailingCheckIsShownAndItsPageSelected)
{
    struct TCase {
        const char* Message;
        int Page;
        std::function<void(const TDrivenWindow&)> Act;
    };
    const TCase cases[] = {
        {"You have entered an invalid start time.", 0,
         [](const TDrivenWindow& f) {
             ShowPage(f, 1);
             f.SetText(txtHour, "24");
         }},
        {"You have enabled logging for this macro - please enter a Log File", 4,
         [](const TDrivenWindow& f) {
             ShowPage(f, 4);
             Press(f, chkLogging);
         }},
        {"You have chosen to encrypt this macro, please enter a password.", 5,
         [](const TDrivenWindow& f) {
             ShowPage(f, 5);
             Press(f, chkEncrypt);
         }},
        {"Password does not match verification password, please re-enter.", 5,
         [](const TDrivenWindow& f) {
             ShowPage(f, 5);
             Press(f, chkEncrypt);
             f.SetText(txtPassword, "one");
             f.SetText(txtVerify, "two");
         }},
        {"The HotKey you have chosen is already in use by another Macro, Please re-select.", 6,
         [](const TDrivenWindow& f) {
             ShowPage(f, 6);
             Press(f, chkFreeFormHotKey);
             ::SendMessageA(f.Control(HotKey1), HKM_SETHOTKEY, MAKEWORD('J', HOTKEYF_CONTROL), 0);
         }},
        {"Please provide a valid Windows Username", 3,
         [](const TDrivenWindow& f) {
             ShowPage(f, 3);
             Press(f, chkAutoLogon);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TMessageAnswers answers(application, {"OK", "No"});
        EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      Type(f, txtName, "Checked");
                      c.Act(f);
                      ShowPage(f, 0);
                      Press(f, btnOK);
                      EXPECT_EQ(ActivePage(f), c.Page);
                      EXPECT_FALSE(form.Saved());
                      f.Close();
                  }),
                  "");
        ASSERT_FALSE(answers.Texts().empty());
        EXPECT_EQ(answers.Texts().front(), c.Message);
        EXPECT_EQ(table.Count(), kOtherMacros) << "nothing saved";
    }
}

// ---- The ways out.

struct TWayOut {
    const char* Name;
    std::function<void(const TDialogDriver&, const TDrivenWindow&)> Leave;
};

const TWayOut kWaysOut[] = {
    {"Cancel", [](const TDialogDriver&, const TDrivenWindow& f) { Press(f, btnCancel); }},
    {"the close box", [](const TDialogDriver&, const TDrivenWindow& f) { ::SendMessageA(f.Handle(), WM_CLOSE, 0, 0); }},
    {"Escape", [](const TDialogDriver&, const TDrivenWindow& f) {
         ::PostMessageA(f.Control(txtName), WM_KEYDOWN, VK_ESCAPE, 0);
     }},
};

TEST_F(MacroFormTest, EveryWayOutAsksAboutChangesAndDropsNothingUnasked)
{
    settings.WriteSetting("EscapeCancels", "True");
    struct TAnswer {
        const char* Answer;
        bool Closes;
        bool Saves;
    };
    const TAnswer answersToTry[] = {{"Cancel", false, false}, {"No", true, false}, {"Yes", true, true}};
    const std::function<void(const TDrivenWindow&)> edits[] = {
        [](const TDrivenWindow& f) { Type(f, txtName, "Typed"); },
        [](const TDrivenWindow& f) {
            f.SetText(txtName, "Typed");
            ShowPage(f, 1);
            Press(f, chkM);
        },
        [](const TDrivenWindow& f) {
            f.SetText(txtName, "Typed");
            SetScript(f, "Wait>1");
        },
    };
    for (const TWayOut& way : kWaysOut)
        for (const TAnswer& answer : answersToTry)
            for (const auto& edit : edits) {
                SCOPED_TRACE(std::string(way.Name) + ", answered " + answer.Answer);
                table.LoadText(kOtherMacro + "\r\n");
                registered = unregistered = 0;
                TMessageAnswers answers(application, {answer.Answer, "No"});
                bool closedAtOnce = false;
                EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                              edit(f);
                              way.Leave(driver, f);
                              answers.WaitForCount(1);
                              if (answer.Closes) {
                                  driver.WaitUntilClosed(f);
                                  closedAtOnce = true;
                                  return;
                              }
                              // The box gone, the dialog takes input again: it is still open.
                              driver.WaitUntil([&] { return ::IsWindowEnabled(f.Handle()) != FALSE; }, "the box to go");
                              closedAtOnce = !f.Visible();
                              EXPECT_EQ(registered, 0) << "the hot keys stay off while the dialog is open";
                              f.Close();
                          }),
                          "");
                EXPECT_EQ(closedAtOnce, answer.Closes);
                ASSERT_FALSE(answers.Texts().empty());
                EXPECT_EQ(answers.Texts().front(), MacroFormTexts::kSaveChanges);
                EXPECT_EQ(table.FindMacro("Typed") >= 0, answer.Saves);
                EXPECT_EQ(unregistered, 1);
                EXPECT_EQ(registered, 1);
            }
}

TEST_F(MacroFormTest, WithoutChangesEveryWayOutClosesAtOnceAndGivesTheHotKeysBack)
{
    settings.WriteSetting("EscapeCancels", "True");
    const std::string line = "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0::09:30:1::H:Work:I:Y:0::";
    table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
    std::vector<TWayOut> ways(std::begin(kWaysOut), std::end(kWaysOut));
    ways.push_back({"OK", [](const TDialogDriver&, const TDrivenWindow& f) { Press(f, btnOK); }});
    for (const TWayOut& way : ways) {
        SCOPED_TRACE(way.Name);
        registered = unregistered = 0;
        TMessageAnswers answers(application);
        EXPECT_EQ(Edit(line, {"Wait>1"}, [&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      EXPECT_EQ(unregistered, 1);
                      way.Leave(driver, f);
                      driver.WaitUntilClosed(f);
                  }),
                  "");
        EXPECT_TRUE(answers.Texts().empty()) << "loading marks nothing";
        EXPECT_EQ(registered, 1);
    }
}

TEST_F(MacroFormTest, EscapeDoesNothingUnlessTheSettingSaysSo)
{
    TMessageAnswers answers(application);
    EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                  ::PostMessageA(f.Control(txtName), WM_KEYDOWN, VK_ESCAPE, 0);
                  std::this_thread::sleep_for(200ms);
                  EXPECT_TRUE(f.Visible());
                  f.Close();
              }),
              "");
}

TEST_F(MacroFormTest, AScriptThatCannotBeWrittenAsksWhetherToCloseAndNoKeepsTheInput)
{
    files.FailScripts = true;
    TMessageAnswers answers(application, {"No", "Yes"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Type(f, txtName, "Busy");
                  Press(f, btnOK);
                  EXPECT_TRUE(f.Visible());
                  EXPECT_FALSE(form.Saved());
                  EXPECT_EQ(f.Text(txtName), "Busy");
                  Press(f, btnOK);
                  driver.WaitUntilClosed(f);
              }),
              "");
    const std::vector<std::string> expected(2, MacroFormTexts::kScriptNotSaved);
    EXPECT_EQ(answers.Texts(), expected);
    EXPECT_TRUE(form.Saved());
}

TEST_F(MacroFormTest, TrailingBlanksAreListedAndYesStripsThem)
{
    struct TCase {
        const char* Answer;
        const char* WarnSpaces;
        size_t Questions;
        const char* Saved;
    };
    const TCase cases[] = {
        {"Yes", "0", 1, "Wait>1\r\n// note\r\nEnd"},
        {"No", "0", 1, "Wait>1 \r\n// note  \r\nEnd\t"},
        {"Yes", "1", 0, "Wait>1 \r\n// note  \r\nEnd\t"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Answer) + " with WarnSpaces " + c.WarnSpaces);
        settings.WriteSetting("WarnSpaces", c.WarnSpaces);
        table.LoadText(kOtherMacro + "\r\n");
        files.Files.clear();
        TMessageAnswers answers(application, {c.Answer});
        EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      Type(f, txtName, "Spaced");
                      SetScript(f, "Wait>1 \r\n// note  \r\nEnd\t");
                      Press(f, btnOK);
                      driver.WaitUntilClosed(f);
                  }),
                  "");
        ASSERT_EQ(answers.Texts().size(), c.Questions);
        if (c.Questions) {
            EXPECT_NE(answers.Texts()[0].find("Line 1 : Wait>1 \r\n"), std::string::npos) << answers.Texts()[0];
            EXPECT_EQ(answers.Texts()[0].find("note"), std::string::npos) << "comment lines are not listed";
        }
        EXPECT_EQ(files.Files["C:\\data\\Work\\Spaced.scp"], c.Saved);
    }
}

// ---- The system rule for automatic logon.

TEST_F(MacroFormTest, OldSystemsHaveTheirLogonBoxesOff)
{
    struct TCase {
        std::pair<DWORD, DWORD> Version;
        bool Enabled;
        const char* Note;
    };
    const TCase cases[] = {
        {{VER_PLATFORM_WIN32_WINDOWS, 4}, false, "AutoLogon is not supported in Windows 95/98/Me."},
        {{VER_PLATFORM_WIN32_NT, 6}, false, "AutoLogon is not currently supported in Windows Vista."},
        {{VER_PLATFORM_WIN32_NT, 5}, true, "XP Users: AutoLogon cannot work"},
        {{VER_PLATFORM_WIN32_NT, 10}, true, "XP Users: AutoLogon cannot work"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Note);
        systemVersion = c.Version;
        TMessageAnswers answers(application);
        EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                      for (int id : {chkAutoLogon, chkServiceUser, lblALUsername, lblALPassword, lblALVerifyPassword})
                          EXPECT_EQ(f.Enabled(id), c.Enabled) << id;
                      EXPECT_EQ(f.Text(lblXPAL).rfind(c.Note, 0), 0u) << f.Text(lblXPAL);
                      f.Close();
                  }),
                  "");
    }
}

// ---- The editor window.

HWND EditorWindow() { return ::FindWindowA(kFakeEditorClass, nullptr); }

bool EditorShows()
{
    const HWND editor = EditorWindow();
    return editor && ::IsWindowVisible(editor);
}

// Returns once the dialog's thread has handled what was posted to it before: a page selected by a
// posted message (which tells no one) is seen, and put back.
void HandledPosted(const TDialogDriver& driver, const TDrivenWindow& f)
{
    const int page = ActivePage(f);
    const int other = page == 0 ? 1 : 0;
    ::PostMessageA(Book(f), TCM_SETCURSEL, static_cast<WPARAM>(other), 0);
    driver.WaitUntil([&] { return ActivePage(f) == other; }, "the posted messages handled");
    ::SendMessageA(Book(f), TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
}

// The Advanced Editor opens the editor beside the dialog on the dialog's script; while it is open the
// editor and import buttons are off and the dialog does not close by its close box; when it closed
// they come back, and a second click opens the same window again.
TEST_F(MacroFormTest, TheAdvancedEditorOpensBesideTheDialogAndHoldsItOpen)
{
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  EXPECT_TRUE(f.Enabled(btnOpenEditor));
                  SetScript(f, "Wait>1");
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  char text[32] = {};
                  ::GetWindowTextA(EditorWindow(), text, sizeof(text));
                  EXPECT_STREQ(text, "Wait>1");
                  EXPECT_FALSE(f.Enabled(btnOpenEditor));
                  EXPECT_FALSE(f.Enabled(btnImport));
                  EXPECT_TRUE(form.EditorOpen());
                  ::SendMessageA(f.Handle(), WM_CLOSE, 0, 0);
                  EXPECT_TRUE(f.Visible()) << "no close while the editor is open";
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  EXPECT_FALSE(EditorShows());
                  EXPECT_TRUE(f.Enabled(btnOpenEditor));
                  EXPECT_TRUE(f.Enabled(btnImport));
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor again");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    EXPECT_EQ(editorLog.Made, 1) << "one editor window, kept";
    EXPECT_EQ(editorLog.Opened, 2);
    EXPECT_FALSE(editorLog.EditorOnly);
    // The close box was refused without a word; the last close asked about the script typed.
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{MacroFormTexts::kSaveChanges});
}

// OK with the editor open: the memo takes the editor's text, the editor closes, and a check that fails
// after that leaves the dialog unsaved (the editor's close does not count as a save). An editor that
// stays open keeps the dialog open with nothing written.
TEST_F(MacroFormTest, OkTakesTheEditorsTextAndClosesItFirst)
{
    TMessageAnswers answers(application, {"OK", "No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Type(f, txtName, "Edited");
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  ::SendMessageA(EditorWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Message>from the editor"));
                  editorLog.RefusesClose = true;
                  Press(f, btnOK);
                  EXPECT_TRUE(f.Visible());
                  EXPECT_TRUE(EditorShows());
                  EXPECT_FALSE(form.Saved());
                  editorLog.RefusesClose = false;
                  ShowPage(f, 4);
                  Press(f, chkLogging);
                  Press(f, btnOK);
                  answers.WaitForCount(1);
                  EXPECT_FALSE(EditorShows());
                  EXPECT_FALSE(form.Saved()) << "the log file check failed";
                  Press(f, chkLogging);
                  Press(f, btnOK);
                  driver.WaitUntilClosed(f);
              }),
              "");
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"You have enabled logging for this macro - please enter a Log File"});
    EXPECT_EQ(files.Files["C:\\data\\Work\\Edited.scp"], "Message>from the editor");
    EXPECT_TRUE(form.Saved());
}

// Cancel with the editor open asks; No leaves both windows as they were, Yes closes both and loses
// the changes without asking about them again.
TEST_F(MacroFormTest, CancelWithTheEditorOpenAsksAndYesLosesBothWindowsChanges)
{
    TMessageAnswers answers(application, {"No", "Yes"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Type(f, txtName, "Dropped");
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  Press(f, btnCancel);
                  answers.WaitForCount(1);
                  EXPECT_TRUE(f.Visible());
                  EXPECT_TRUE(EditorShows());
                  EXPECT_EQ(f.Text(txtName), "Dropped");
                  Press(f, btnCancel);
                  driver.WaitUntilClosed(f);
              }),
              "");
    const std::vector<std::string> asked(2, MacroFormTexts::kEditorOpenOnCancel);
    EXPECT_EQ(answers.Texts(), asked);
    EXPECT_FALSE(EditorShows());
    EXPECT_FALSE(form.EditorOpen());
    EXPECT_EQ(table.FindMacro("Dropped"), -1);
    EXPECT_TRUE(files.Files.empty());
}

// With ByPassProps "1" a new macro opens in the editor as the dialog shows, once per showing; an
// existing macro, or another setting, opens the dialog alone.
TEST_F(MacroFormTest, ByPassPropsOpensTheEditorOnceForANewMacro)
{
    const std::string line = "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0::09:30:1::H:Work:I:Y:0::";
    table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
    struct TCase {
        const char* Setting;
        bool NewMacro;
        int Opened;
    };
    const TCase cases[] = {{"1", true, 1}, {"1", false, 0}, {"0", true, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + (c.NewMacro ? ", new" : ", existing"));
        settings.WriteSetting("ByPassProps", c.Setting);
        editorLog.Opened = 0;
        TMessageAnswers answers(application);
        const auto drive = [&](const TDialogDriver& driver, const TDrivenWindow& f) {
            if (c.Opened) {
                driver.WaitUntil(EditorShows, "the editor");
                ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                // The dialog active again does not open it a second time.
                ::SetForegroundWindow(f.Handle());
                ::SendMessageA(f.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
            }
            HandledPosted(driver, f);
            EXPECT_FALSE(EditorShows());
            f.Close();
        };
        EXPECT_EQ(c.NewMacro ? New(drive) : Edit(line, {"Wait>1"}, drive), "");
        EXPECT_EQ(editorLog.Opened, c.Opened);
    }
}

// F8 in the memo offers the editor; Yes opens it.
TEST_F(MacroFormTest, F8InTheScriptOffersTheEditor)
{
    TMessageAnswers answers(application, {"No", "Yes"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  for (int i = 0; i < 2; ++i) {
                      ::PostMessageA(f.Control(lstScript), WM_KEYDOWN, VK_F8, 0);
                      answers.WaitForCount(static_cast<size_t>(i) + 1);
                  }
                  driver.WaitUntil(EditorShows, "the editor");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    const std::vector<std::string> asked(2, MacroFormTexts::kF8OpensEditor);
    EXPECT_EQ(answers.Texts(), asked);
    EXPECT_EQ(editorLog.Opened, 1);
}

// Edit Script: the dialog stays hidden, the editor opens over it, and its close saves the macro through
// the OK step; the hot keys are off meanwhile and back after.
TEST_F(MacroFormTest, EditScriptOpensTheEditorOverTheHiddenDialogAndItsCloseSaves)
{
    const std::string line = "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0::09:30:1::H:Work:I:Y:0::";
    table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
    editorLog.TypedWhileModal = "Wait>2";
    TMacroEditOpening opening;
    opening.Record = ParseMacroLine(line);
    opening.GroupFolder = kDataFolder;
    opening.Lines.emplace_back().Assign("Wait>1");
    opening.Target = TEditTarget::Editor;
    TMessageAnswers answers(application);
    form.Open(opening);
    EXPECT_EQ(editorLog.Opened, 1);
    EXPECT_FALSE(::IsWindowVisible(form.Handle())) << "the dialog never showed";
    EXPECT_EQ(files.Files["C:\\data\\Work\\Daily.scp"], "Wait>2");
    EXPECT_EQ(table.Line(kOtherMacros), line);
    EXPECT_EQ(unregistered, 1);
    EXPECT_EQ(registered, 1);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(answers.Texts().empty());
}

// What the dialog tells the editor about the macro's files: the path in the group's folder for a name
// that names files, none for one that does not; the stored form is plain, enciphered under the typed
// password while the dialog's box says so, and not written at all without a password.
TEST_F(MacroFormTest, TheEditorWritesTheMacrosFilesOnlyForANameThatNamesFiles)
{
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"Daily", "C:\\data\\Work\\Daily.edt"}, {"", std::nullopt},    {"  ", std::nullopt},
        {"CON", std::nullopt},                 {"nul.txt", std::nullopt}, {"a:b", std::nullopt},
        {"a|b", std::nullopt},                 {"..\\up", std::nullopt},
    };
    std::vector<std::optional<std::string>> paths;
    std::vector<bool> writes;
    editorLog.WhenOpened = [&](TMacroEditorHost& host) {
        paths.push_back(host.MacroFile(".edt"));
        if (paths.back()) writes.push_back(host.WriteMacroFile(*paths.back(), "Secret>1"));
    };
    const auto openAndClose = [](const TDialogDriver& driver, const TDrivenWindow& f) {
        Press(f, btnOpenEditor);
        driver.WaitUntil(EditorShows, "the editor");
        ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
    };
    const std::string edt = "C:\\data\\Work\\Daily.edt";
    std::string plain;
    std::string enciphered;
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  for (const auto& [name, path] : names) {
                      f.SetText(txtName, name);
                      openAndClose(driver, f);
                  }
                  f.SetText(txtName, "Daily");
                  openAndClose(driver, f);
                  plain = files.Files[edt];
                  files.Files.erase(edt);
                  ShowPage(f, 5);
                  Press(f, chkEncrypt);
                  openAndClose(driver, f);
                  EXPECT_FALSE(files.FileExists(edt)) << "no password: nothing written";
                  f.SetText(txtPassword, "pw");
                  openAndClose(driver, f);
                  enciphered = files.Files[edt];
                  f.Close();
              }),
              "");
    ASSERT_EQ(paths.size(), std::size(names) + 3);
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(paths[i], names[i].second) << '"' << names[i].first << '"';
    EXPECT_EQ(writes, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(plain, "Secret>1");
    ASSERT_FALSE(enciphered.empty());
    EXPECT_EQ(enciphered.find("Secret"), std::string::npos);
    TDAVizov cipher;
    cipher.Key = ScriptFileKey("prefix", "pw");
    const std::span<char> deciphered = cipher.DecryptInPlace(std::span<char>(enciphered.data(), enciphered.size()));
    EXPECT_EQ(std::string(deciphered.data(), deciphered.size()).rfind("Secret>1", 0), 0u);
}

// ---- The Run button and the debug copies.

// The Run button runs a copy of the script, with no debugger following it, from the data folder; the
// button reads "&Stop" while the run goes on (a breakpoint line holds it), a second press stops it, and
// the copy is gone after.
TEST_F(MacroFormTest, RunRunsACopyOfTheScriptUntilPressedAgainAndDeletesTheCopy)
{
    TMessageAnswers answers(application, {"No"});
    holdRun = true;
    std::string whileRunning;
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Type(f, txtName, "Try");
                  SetScript(f, "Message>hi\r\n**BREAKPOINT**");
                  f.Click(btnRun);
                  driver.WaitUntil([&] { return f.Text(btnRun) == "&Stop"; }, "the run");
                  HandledPosted(driver, f);
                  whileRunning = f.Text(btnRun);
                  const int deletesWhileRunning = files.Deletes;
                  f.Click(btnRun);
                  driver.WaitUntil([&] { return f.Text(btnRun) == "&Run"; }, "the run's end");
                  // The run is over once its copy is gone: a close before that is refused.
                  driver.WaitUntil([&] { return files.Deletes > deletesWhileRunning; }, "the run's copy deleted");
                  f.Close();
              }),
              "");
    EXPECT_EQ(whileRunning, "&Stop");
    ASSERT_EQ(debugRuns.size(), 1u);
    const TDebugRunSeen& run = debugRuns[0];
    EXPECT_EQ(run.Name, "Try");
    EXPECT_EQ(run.ScriptFile, "C:\\data\\__debug.dbg");
    EXPECT_EQ(run.Disk.at(run.ScriptFile), "Message>hi\r\n**BREAKPOINT**");
    EXPECT_EQ(run.Mode, "0");
    EXPECT_EQ(run.Password, "");
    EXPECT_EQ(run.DebugMode, kDebugRun);
    EXPECT_TRUE(run.HostCells);
    EXPECT_EQ(run.Excluded1, form.Handle());
    EXPECT_EQ(run.Excluded2, form.Handle());
    EXPECT_FALSE(files.FileExists(run.ScriptFile));
    EXPECT_TRUE(stopRequested);
}

// An encrypted macro runs from a copy enciphered under its password, with its mode and the typed
// password; no file holds the script in plain text at any time. Without a password yet nothing is
// written or run, and the box says why.
TEST_F(MacroFormTest, AnEncryptedMacroRunsFromAnEncipheredCopyWithItsModeAndPassword)
{
    const std::string script = "Let>Secret=1";
    const struct {
        const char* Name;
        std::string Password;
        std::vector<int> Boxes;  // besides the encryption box
        std::optional<std::string> Mode;
    } cases[] = {
        {"no questions", "pw", {}, "1"},
        {"asked on Run Now", "pw", {chkPassRunNow}, "2"},
        {"asked on both", "pw", {chkPassRunNow, chkPassSched}, "4"},
        {"no password yet", "", {}, std::nullopt},
    };
    for (const auto& [name, password, boxes, mode] : cases) {
        SCOPED_TRACE(name);
        debugRuns.clear();
        // The refusal's box, when there is one, then No to saving the changes.
        TMessageAnswers answers(application, mode ? std::vector<std::string>{"No"} : std::vector<std::string>{"OK", "No"});
        EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                      Type(f, txtName, "Hidden");
                      SetScript(f, script);
                      ShowPage(f, 5);
                      Press(f, chkEncrypt);
                      for (int box : boxes) Press(f, box);
                      f.SetText(txtPassword, password);
                      Press(f, btnRun);
                      f.Close();
                  }),
                  "");
        if (!mode) {
            EXPECT_TRUE(debugRuns.empty());
            ASSERT_FALSE(answers.Texts().empty());
            EXPECT_EQ(answers.Texts().front(), MacroFormTexts::kDebugCopyNeedsPassword);
            EXPECT_TRUE(files.Files.empty());
            continue;
        }
        ASSERT_EQ(debugRuns.size(), 1u);
        TDebugRunSeen& run = debugRuns[0];
        EXPECT_EQ(run.Mode, *mode);
        EXPECT_EQ(run.Password, password);
        for (const auto& [path, bytes] : run.Disk) EXPECT_EQ(bytes.find("Secret"), std::string::npos) << path;
        std::string& copy = run.Disk[run.ScriptFile];
        TDAVizov cipher;
        cipher.Key = ScriptFileKey("prefix", password);
        const std::span<char> deciphered = cipher.DecryptInPlace(std::span<char>(copy.data(), copy.size()));
        EXPECT_EQ(std::string(deciphered.data(), deciphered.size()).rfind(script, 0), 0u);
        EXPECT_FALSE(files.FileExists(run.ScriptFile));
    }
}

// The Run button's copy lies where the open editor puts its own, else in the data folder; in the
// temporary folder when that folder cannot be written; nowhere, with the system's reason, when neither
// can be. The run's window searches pass over the editor and the dialog.
TEST_F(MacroFormTest, TheRunCopyLiesWhereTheEditorPutsItsOwnOrInTheTemporaryFolder)
{
    const struct {
        const char* Name;
        bool EditorOpen;
        std::vector<std::string> ReadOnly;
        std::optional<std::string> Copy;
    } cases[] = {
        {"no editor", false, {}, "C:\\data\\__debug.dbg"},
        {"the editor open", true, {}, "C:\\data\\Work\\__debug.dbg"},
        {"a folder that cannot be written", false, {kDataFolder}, "C:\\temp\\__debug.dbg"},
        {"no folder that can be written", false, {kDataFolder, kTempFolder}, std::nullopt},
    };
    for (const auto& [name, editorOpen, readOnly, copy] : cases) {
        SCOPED_TRACE(name);
        debugRuns.clear();
        files.ReadOnlyFolders = readOnly;
        TMessageAnswers answers(application, copy ? std::vector<std::string>{"No"} : std::vector<std::string>{"OK", "No"});
        EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      SetScript(f, "Wait>1");
                      if (editorOpen) {
                          Press(f, btnOpenEditor);
                          driver.WaitUntil(EditorShows, "the editor");
                      }
                      Press(f, btnRun);
                      if (editorOpen) ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                      f.Close();
                  }),
                  "");
        if (!copy) {
            EXPECT_TRUE(debugRuns.empty());
            ASSERT_FALSE(answers.Texts().empty());
            EXPECT_EQ(answers.Texts().front(), std::string(MacroFormTexts::kDebugCopyNotWritten) + "\r\nAccess is denied.");
            continue;
        }
        ASSERT_EQ(debugRuns.size(), 1u);
        EXPECT_EQ(debugRuns[0].ScriptFile, *copy);
        EXPECT_EQ(debugRuns[0].Disk[*copy], "Wait>1");
        EXPECT_EQ(debugRuns[0].Excluded1, editorOpen ? EditorWindow() : form.Handle());
        EXPECT_EQ(debugRuns[0].Excluded2, form.Handle());
        EXPECT_FALSE(files.FileExists(*copy));
    }
}

// While the editor debugs, the Run button starts nothing and OK, Cancel and the close box leave the
// dialog and its editor as they are (the editor refuses to close then); the editor's run of an
// encrypted macro gets the enciphered copy's mode and the typed password as the Run button's does.
TEST_F(MacroFormTest, WhileTheEditorDebugsTheDialogLeavesItAndItsRunAlone)
{
    // No to whatever is asked, so that a question asked during the run shows in the texts.
    TMessageAnswers answers(application, {"No", "No", "No"});
    holdRun = true;
    std::vector<bool> duringRun;
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Type(f, txtName, "Debugged");
                  SetScript(f, "Wait>1");
                  ShowPage(f, 5);
                  Press(f, chkEncrypt);
                  f.SetText(txtPassword, "pw");
                  ShowPage(f, 0);
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  ::PostMessageA(EditorWindow(), kStartDebugRun, 0, 0);
                  // Handled inside the editor's run, which lets the messages run.
                  HandledPosted(driver, f);
                  Press(f, btnRun);
                  Press(f, btnOK);
                  Press(f, btnCancel);
                  ::SendMessageA(f.Handle(), WM_CLOSE, 0, 0);
                  duringRun = {f.Visible(), EditorShows(), f.Text(btnRun) == "&Run", !editorLog.DebugRunEnded};
                  endRun = true;
                  driver.WaitUntil([&] { return editorLog.DebugRunEnded.load(); }, "the editor's run");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    EXPECT_EQ(duringRun, (std::vector<bool>{true, true, true, true}));
    ASSERT_EQ(debugRuns.size(), 1u) << "the Run button started nothing";
    const TDebugRunSeen& run = debugRuns[0];
    EXPECT_EQ(run.ScriptFile, editorLog.DebugFile);
    EXPECT_FALSE(run.HostCells);
    EXPECT_EQ(run.Mode, "1");
    EXPECT_EQ(run.Password, "pw");
    EXPECT_EQ(run.Excluded1, EditorWindow());
    EXPECT_EQ(run.Disk.at(run.ScriptFile).find("Wait"), std::string::npos);
    EXPECT_FALSE(files.FileExists(editorLog.DebugFile));
    EXPECT_EQ(editorLog.Made, 1);
    // Cancel asked nothing while the run went on; the last close asked about the changes.
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{MacroFormTexts::kSaveChanges});
}

// The editor's debugger writes its copy in the temporary folder when its own folder would not take it:
// a copy refused for want of a password is told once, a folder that cannot be written is not told
// when the temporary folder took the copy, and is told once when neither did.
TEST_F(MacroFormTest, AProblemWithTheEditorsCopyIsToldOnceAndNotWhenTheTemporaryFolderTookIt)
{
    const std::string notWritten = std::string(MacroFormTexts::kDebugCopyNotWritten) + "\r\nAccess is denied.";
    const struct {
        const char* Name;
        bool Encrypt;
        std::vector<std::string> ReadOnly;
        std::vector<std::optional<std::string>> Modes;
        std::vector<std::string> Boxes;
    } cases[] = {
        {"no password yet", true, {}, {std::nullopt, std::nullopt},
         {MacroFormTexts::kDebugCopyNeedsPassword, MacroFormTexts::kSaveChanges}},
        {"the temporary folder took it", false, {kDataFolder}, {std::nullopt, "0"}, {}},
        {"no folder took it", false, {kDataFolder, kTempFolder}, {std::nullopt, std::nullopt}, {notWritten}},
    };
    for (const auto& [name, encrypt, readOnly, expectedModes, boxes] : cases) {
        SCOPED_TRACE(name);
        files.ReadOnlyFolders = readOnly;
        std::vector<std::optional<std::string>> modes;
        editorLog.WhenOpened = [&](TMacroEditorHost& host) {
            modes.push_back(host.WriteDebugCopy(editorLog.DebugFile, "Wait>1"));
            modes.push_back(host.WriteDebugCopy("C:\\temp\\__debug.dbg", "Wait>1"));
        };
        TMessageAnswers answers(application, {"OK", "No"});
        EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                      if (encrypt) {
                          ShowPage(f, 5);
                          Press(f, chkEncrypt);
                          ShowPage(f, 0);
                      }
                      Press(f, btnOpenEditor);
                      driver.WaitUntil(EditorShows, "the editor");
                      HandledPosted(driver, f);
                      ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                      f.Close();
                  }),
                  "");
        EXPECT_EQ(modes, expectedModes);
        EXPECT_EQ(answers.Texts(), boxes);
    }
}

// ---- The Script page.

// The quick-help strip's characters, "*" for each bold one and "-" for the others.
std::string BoldOf(HWND strip)
{
    std::string marks;
    for (LONG i = 0, length = ::GetWindowTextLengthA(strip); i < length; ++i) {
        CHARRANGE one{i, i + 1};
        ::SendMessageA(strip, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
        CHARFORMAT2A format{};
        format.cbSize = sizeof(format);
        ::SendMessageA(strip, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        marks += (format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD) ? '*' : '-';
    }
    CHARRANGE none{0, 0};
    ::SendMessageA(strip, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
    return marks;
}

// A dialog made without its command definitions warns on every show; one made with them does not.
TEST_F(MacroFormTest, MissingCommandDefinitionsAreToldAsTheDialogShows)
{
    struct Case {
        const char* Name;
        std::string Path;
        std::vector<std::string> Told;
    };
    const Case cases[] = {
        {"present", definitionsPath, {}},
        {"missing", scratch.File("none.ini"), {MacroFormTexts::kNoCommandDefinitions}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMacroFormContext context = Context();
        context.CommandDefinitionsPath = c.Path;
        TfrmMacro dialog(std::move(context));
        TMessageAnswers answers(application);
        TDialogScript run([&](const TDialogDriver& driver) {
            const TDrivenWindow f = driver.WaitForWindow(kMacroFormClass, kMacroFormCaption);
            if (!c.Told.empty()) answers.WaitForCount(c.Told.size());
            f.Close();
        });
        dialog.NewMacro("Work");
        EXPECT_EQ(run.Join(), "");
        EXPECT_EQ(answers.Texts(), c.Told);
    }
}

// The palette's width from MacroSplit (35 for one below 1, the first 153 without one), the memo right
// of it with the quick-help strip under it, and the width written back on close.
TEST_F(MacroFormTest, ThePaletteTakesItsStoredWidthAndTheMemoAndStripTheRest)
{
    struct Case {
        std::optional<int> Stored;
        int Width;
    };
    // In turn on the same dialog: the first case finds no stored width yet.
    for (const Case& c : {Case{std::nullopt, 153}, Case{0, 35}, Case{-5, 35}, Case{200, 200}}) {
        SCOPED_TRACE(c.Stored ? std::to_string(*c.Stored) : "none");
        if (c.Stored) settings.WriteInteger("MacroSplit", *c.Stored);
        TMessageAnswers answers(application);
        TDialogScript run([&](const TDialogDriver& driver) {
            const TDrivenWindow f = driver.WaitForWindow(kMacroFormClass, kMacroFormCaption);
            const RECT palette = f.ControlBounds(tvCommands);
            const RECT memo = f.ControlBounds(lstScript);
            const RECT strip = f.ControlBounds(rchQH);
            const RECT button = f.ControlBounds(TBXButton1);
            EXPECT_EQ(palette.right - palette.left, c.Width);
            EXPECT_GT(memo.left, palette.right) << "the splitter between them";
            EXPECT_EQ(strip.left, memo.left);
            EXPECT_EQ(strip.top, memo.bottom) << "the strip under the memo";
            EXPECT_EQ(button.left, strip.right) << "the help button at the strip's right";
            EXPECT_EQ(button.right, memo.right);
            f.Close();
        });
        form.NewMacro("");
        EXPECT_EQ(run.Join(), "");
        EXPECT_EQ(settings.ReadInteger("MacroSplit", -1), c.Width);
    }
}

// The memo's popup: Cut and Copy with a selection only, Paste and Select All always, Edit in Code
// Builder while the strip shows a command's syntax.
TEST_F(MacroFormTest, TheMemosPopupEnablesItsItemsByTheSelectionAndTheStrip)
{
    struct Case {
        const char* Script;
        int Start, End;  // the selection, the caret at End
        bool Selected, Syntax;
    };
    const Case cases[] = {
        {"Send>abc", 6, 6, false, true},
        {"Send>abc", 0, 4, true, true},
        {"Send>abc", 5, 8, true, false},  // a selection is the strip's word: no command "ABC"
        {"// a note", 3, 3, false, false},
    };
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  const HWND memo = f.Control(lstScript);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(std::string(c.Script) + " " + std::to_string(c.Start));
                      SetScript(f, c.Script);
                      ::SendMessageA(memo, 2160 /* SCI_SETSEL */, static_cast<WPARAM>(c.Start), c.End);
                      ::PostMessageA(memo, WM_KEYUP, VK_RIGHT, 0);
                      HandledPosted(driver, f);
                      RECT bounds = f.ControlBounds(lstScript);
                      ::PostMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo),
                                     MAKELPARAM(bounds.left + 40, bounds.top + 40));
                      HWND menu = nullptr;
                      driver.WaitUntil([&] { return (menu = ::FindWindowA("#32768", nullptr)) != nullptr && ::IsWindowVisible(menu); },
                                       "the popup");
                      const auto items = reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0));
                      std::vector<bool> enabled;
                      for (int i = 0; i < ::GetMenuItemCount(items); ++i)
                          enabled.push_back((::GetMenuState(items, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
                      // Undo (a change was made), Cut, Copy, Paste, Select All, Edit in Code Builder.
                      EXPECT_EQ(enabled, (std::vector<bool>{true, c.Selected, c.Selected, true, true, c.Syntax}));
                      ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                      driver.WaitUntil([&] { return !::IsWindowVisible(menu); }, "the popup closed");
                  }
                  f.Close();
              }),
              "");
}

// F1 in the memo asks for the caret's command (the selection when there is one); elsewhere it asks
// for the page's help context.
TEST_F(MacroFormTest, F1InTheMemoAsksHelpForTheCommandAtTheCaret)
{
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  SetScript(f, "  send>abc\r\nPress Enter\r\n");
                  const HWND memo = f.Control(lstScript);
                  struct Case {
                      int Start, End;  // the selection (the caret at End)
                  };
                  for (const Case& c : {Case{4, 4}, Case{13, 13}, Case{2, 8}, Case{25, 25}}) {
                      ::SendMessageA(memo, 2160 /* SCI_SETSEL */, static_cast<WPARAM>(c.Start), c.End);
                      ::PostMessageA(memo, WM_KEYDOWN, VK_F1, 0);
                      HandledPosted(driver, f);
                  }
                  ::PostMessageA(f.Control(txtName), WM_KEYDOWN, VK_F1, 0);
                  HandledPosted(driver, f);
                  f.Close();
              }),
              "");
    // The third line is empty: no topic, no help.
    EXPECT_EQ(helpKeywords, (std::vector<std::string>{"SEND", "PRESS", "SEND>A"}));
    EXPECT_EQ(helpContexts, (std::vector<int>{20}));
}

// The editor's F1 asks for its command's keyword, its Contents for a help context: each reaches the
// dialog's help of that kind.
TEST_F(MacroFormTest, TheEditorsHelpReachesTheKeywordOrTheContextHelp)
{
    TMessageAnswers answers(application, {"No"});
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  Press(f, btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  ASSERT_TRUE(editorLog.ShowHelp);
                  editorLog.ShowHelp(0, "SEND");
                  editorLog.ShowHelp(10, "");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    EXPECT_EQ(helpKeywords, std::vector<std::string>{"SEND"});
    EXPECT_EQ(helpContexts, std::vector<int>{10});
}

// The cursor monitor runs while the dialog shows, with Relative and Follow Cursor off at each show; its
// tip window goes, and the monitor stops, when the dialog closes.
TEST_F(MacroFormTest, TheCursorMonitorRunsWhileTheDialogShowsAndItsTipGoesWithIt)
{
    TMessageAnswers answers(application, {"No"});
    editorLog.WhenOpened = [](TMacroEditorHost& host) {
        TCursorMonitor& monitor = host.CursorMonitor();
        EXPECT_TRUE(monitor.Running());
        EXPECT_FALSE(monitor.Relative());
        EXPECT_FALSE(monitor.Following());
        monitor.SetRelative(true);
        monitor.ToggleFollow();
        monitor.Tick();
        EXPECT_NE(::FindWindowA("TfrmCursorMonitor", nullptr), nullptr);
    };
    std::string position;
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  driver.WaitUntil([&] { return !f.Text(lblCursorpos).empty(); }, "the position");
                  position = f.Text(lblCursorpos);
                  f.Click(btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    EXPECT_NE(position.find(','), std::string::npos) << position;
    EXPECT_EQ(::FindWindowA("TfrmCursorMonitor", nullptr), nullptr) << "the tip went with the dialog";
    editorLog.WhenOpened = [](TMacroEditorHost& host) {
        EXPECT_FALSE(host.CursorMonitor().Relative()) << "Relative is off at the next show";
        EXPECT_FALSE(host.CursorMonitor().Following());
    };
    EXPECT_EQ(New([&](const TDialogDriver& driver, const TDrivenWindow& f) {
                  f.Click(btnOpenEditor);
                  driver.WaitUntil(EditorShows, "the editor");
                  ::SendMessageA(EditorWindow(), WM_CLOSE, 0, 0);
                  f.Close();
              }),
              "");
    EXPECT_EQ(editorLog.Opened, 2);
}

// ---- Size and look.

TEST_F(MacroFormTest, TheSizeComesFromTheSettingsWithTheMinimumFirstAndIsWrittenOnClose)
{
    TMessageAnswers answers(application);
    RECT shown{};
    EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                  shown = f.Bounds();
                  f.Close();
              }),
              "");
    EXPECT_EQ(shown.right - shown.left, 530);
    EXPECT_EQ(shown.bottom - shown.top, 425);
    RECT main{};
    ::GetWindowRect(Owner(), &main);
    EXPECT_EQ(shown.left, main.left + (main.right - main.left) / 2 - 530 / 2) << "centred on the main window";
    EXPECT_EQ(shown.top, main.top + (main.bottom - main.top) / 2 - 425 / 2);
    EXPECT_EQ(settings.ReadInteger("MacroPropsWidth", 0), 530);
    EXPECT_EQ(settings.ReadInteger("MacroPropsMax", -1), 0);

    settings.WriteInteger("MacroPropsWidth", 700);
    settings.WriteInteger("MacroPropsHeight", 500);
    EXPECT_EQ(New([&](const TDialogDriver&, const TDrivenWindow& f) {
                  shown = f.Bounds();
                  RECT page{};
                  ::GetWindowRect(::GetParent(f.Control(lstScript)), &page);
                  const RECT memo = f.ControlBounds(lstScript);
                  EXPECT_EQ(memo.right, page.right) << "the memo reaches the page's right";
                  EXPECT_EQ(memo.top, page.top);
                  EXPECT_EQ(f.ControlBounds(TBXButton1).bottom, page.bottom) << "the strip ends at the page's bottom";
                  f.Close();
              }),
              "");
    EXPECT_EQ(shown.right - shown.left, 700);
    EXPECT_EQ(shown.bottom - shown.top, 500);
}

// Pictures of the Script and Run When pages, for anyone to look at (KOLVEX_SCREENS_DIR, else the
// temporary folder).
TEST_F(MacroFormTest, PicturesOfTheScriptAndRunWhenPages)
{
    const char* screens = std::getenv("KOLVEX_SCREENS_DIR");
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof(temp), temp);
    std::string folder = screens && *screens ? std::string(screens) : std::string(temp);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += "\\";
    const std::string line = "Daily:23456:09:30:15:0:2:1:\"C:\\Logs\\daily.log\":0::5F1:17:45:1::09:30:1::H:Work:I:Y:0::";
    table.LoadText(kOtherMacro + "\r\n" + line + "\r\n");
    TMessageAnswers answers(application);
    // No button's tip in the pictures.
    ::SetCursorPos(0, 0);
    EXPECT_EQ(Edit(line, {"// Daily report", "Run>notepad.exe", "WaitWindowOpen>Untitled - Notepad",
                          "Send>Report for %DATE%", "Press Enter"},
                   [&](const TDialogDriver& driver, const TDrivenWindow& f) {
                       // The caret on the Send line (its syntax in the strip) and one category open.
                       const HWND memo = f.Control(lstScript);
                       const auto sendLine = ::SendMessageA(memo, 2167 /* SCI_POSITIONFROMLINE */, 3, 0);
                       ::SendMessageA(memo, 2025 /* SCI_GOTOPOS */, static_cast<WPARAM>(sendLine + 8), 0);
                       ::PostMessageA(memo, WM_KEYUP, VK_RIGHT, 0);
                       HandledPosted(driver, f);
                       const HWND palette = f.Control(tvCommands);
                       HTREEITEM category = TreeView_GetRoot(palette);
                       for (int i = 0; i < 9 && category; ++i) category = TreeView_GetNextSibling(palette, category);
                       TreeView_Expand(palette, category, TVE_EXPAND);
                       std::this_thread::sleep_for(300ms);
                       EXPECT_EQ(f.Text(rchQH), "Send>Text");
                       EXPECT_EQ(BoldOf(f.Control(rchQH)), "-----****") << "the parameter under the caret";
                       EXPECT_TRUE(SaveWindowPng(f.Handle(), folder + "macro-properties-script.png"));
                       ShowPage(f, 1);
                       std::this_thread::sleep_for(300ms);
                       EXPECT_TRUE(SaveWindowPng(f.Handle(), folder + "macro-properties-run-when.png"));
                       f.Close();
                   }),
              "");
    EXPECT_TRUE(LoadImageFile(folder + "macro-properties-run-when.png").has_value());
}

// The language the program runs in, set before a dialog is made and put back after it.
class TRunLanguage {
public:
    explicit TRunLanguage(const char* language) { SetTranslationLanguage(language); }
    ~TRunLanguage() { SetTranslationLanguage(""); }
    TRunLanguage(const TRunLanguage&) = delete;
    TRunLanguage& operator=(const TRunLanguage&) = delete;
};

class JapaneseMacroFormTest : private TRunLanguage, public MacroFormTest {
protected:
    JapaneseMacroFormTest() : TRunLanguage("ja_JP") {}
};

HWND DescendantWithId(HWND parent, int id)
{
    struct Find {
        int Id;
        HWND Found = nullptr;
        static BOOL CALLBACK One(HWND child, LPARAM self)
        {
            Find& find = *reinterpret_cast<Find*>(self);
            if (::GetDlgCtrlID(child) != find.Id) return TRUE;
            find.Found = child;
            return FALSE;
        }
    };
    Find find{id};
    ::EnumChildWindows(parent, Find::One, reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

int FontCharSet(HWND control)
{
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfCharSet;
}

int MemoCharSet(HWND memo, int style) { return static_cast<int>(::SendMessageA(memo, 2490 /* SCI_STYLEGETCHARACTERSET */, style, 0)); }

TEST_F(JapaneseMacroFormTest, InJapaneseTheRunButtonAndTheMemoTakeTheJapaneseCharacterSet)
{
    EXPECT_EQ(FontCharSet(DescendantWithId(form.Handle(), btnRun)), SHIFTJIS_CHARSET);
    const HWND memo = DescendantWithId(form.Handle(), lstScript);
    for (const int style : {0, 1, 32}) EXPECT_EQ(MemoCharSet(memo, style), SHIFTJIS_CHARSET) << style;
    // The rest of the form keeps its own.
    EXPECT_NE(FontCharSet(DescendantWithId(form.Handle(), btnOK)), SHIFTJIS_CHARSET);
}

TEST_F(MacroFormTest, InAnotherLanguageTheRunButtonAndTheMemoKeepTheirCharacterSet)
{
    EXPECT_NE(FontCharSet(DescendantWithId(form.Handle(), btnRun)), SHIFTJIS_CHARSET);
    EXPECT_NE(MemoCharSet(DescendantWithId(form.Handle(), lstScript), 0), SHIFTJIS_CHARSET);
}

} // namespace
