// The real program started in German with a catalogue beside it, read from outside as another program reads
// it: the main window, the tray menu, a script error box and the properties dialog translated where the
// catalogue has their texts, English elsewhere, and the texts that stay untranslated so; a damaged catalogue
// changes nothing; every text the windows show is in the translators' template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/properties/macro_form.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/environment_override.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartTimeout = 30s;
// The tray icon's window and the message its mouse comes as.
constexpr char kTrayIconClass[] = "KolvexTrayIcon";
constexpr UINT kTrayCallbackMessage = WM_APP + 1;
constexpr char kPopupMenuClass[] = "#32768";

std::string EnvironmentValue(const char* name)
{
    char value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

// A window of the process of that class, shown or not.
HWND WindowOf(DWORD processId, const char* className, bool shown = true)
{
    HWND window = nullptr;
    while ((window = ::FindWindowExA(nullptr, window, className, nullptr)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && (!shown || ::IsWindowVisible(window))) return window;
    }
    return nullptr;
}

std::string TextOf(HWND window)
{
    char text[512] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// The texts of the labels, buttons, check boxes and group boxes inside `parent`, but those inside `skipped`.
std::vector<std::string> ControlTexts(HWND parent, HWND skipped = nullptr)
{
    struct Collect {
        HWND Skipped;
        std::vector<std::string> Texts;

        static BOOL CALLBACK One(HWND child, LPARAM self)
        {
            Collect& collect = *reinterpret_cast<Collect*>(self);
            char kind[32] = {};
            ::GetClassNameA(child, kind, sizeof kind);
            const std::string text = TextOf(child);
            const bool skipped = collect.Skipped && (child == collect.Skipped || ::IsChild(collect.Skipped, child));
            if ((_stricmp(kind, "Static") == 0 || _stricmp(kind, "Button") == 0) && !text.empty() && !skipped)
                collect.Texts.push_back(text);
            return TRUE;
        }
    };
    Collect collect{skipped, {}};
    ::EnumChildWindows(parent, Collect::One, reinterpret_cast<LPARAM>(&collect));
    return collect.Texts;
}

// The page of the properties dialog that holds the label `text`.
HWND PageHolding(HWND dialog, const std::string& text)
{
    struct Find {
        const std::string& Text;
        HWND Found = nullptr;
        static BOOL CALLBACK One(HWND child, LPARAM self)
        {
            Find& find = *reinterpret_cast<Find*>(self);
            if (TextOf(child) != find.Text) return TRUE;
            find.Found = ::GetParent(child);
            return FALSE;
        }
    };
    Find find{text};
    ::EnumChildWindows(dialog, Find::One, reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

bool HasLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string BeforeTab(const std::string& caption) { return caption.substr(0, caption.find('\t')); }

// The program's own copy in a folder of the test's, with `catalogue` as the one of `language` (none when
// empty), started with LANG set to `lang` (empty: none).
class TranslatedProgram {
public:
    explicit TranslatedProgram(const std::string& catalogue, const std::string& language = "de",
                               const std::string& lang = "de_DE.UTF-8")
        : program_(CopyProgram(catalogue, language)), named_("KOLVEX_PROGRAM", program_), lang_("LANG", lang)
    {
    }

private:
    std::string CopyProgram(const std::string& catalogue, const std::string& language)
    {
        const fs::path copy = fs::path(folder_.Path()) / "kolvex.exe";
        fs::copy_file(ProgramUnderTest(), copy);
        if (!catalogue.empty()) {
            const fs::path messages = fs::path(folder_.Path()) / "locale" / language / "LC_MESSAGES";
            fs::create_directories(messages);
            ScratchFolder::WriteFileBytes((messages / "default.mo").string(), catalogue);
        }
        return copy.string();
    }

    ScratchFolder folder_;
    std::string program_;
    TEnvironmentOverride named_;
    TEnvironmentOverride lang_;
};

class TranslationSession : public testing::Test {
protected:
    void SetUp() override
    {
        catalogue = ScratchFolder::ReadFileBytes(EnvironmentValue("KOLVEX_TEST_CATALOGUE"));
        ASSERT_GT(catalogue.size(), 28u) << "no test catalogue";
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kMacroFormClass};
    }

    void StartReady()
    {
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow(program.ProcessId());
        ASSERT_NE(window, nullptr);
    }

    std::vector<std::string> MenuCaptions() const
    {
        std::vector<std::string> captions;
        for (const TRemoteMenu& menu : ReadMenuBar(window)) captions.push_back(menu.Caption);
        return captions;
    }

    // The tool bar whose first button is the action's of `commandCaption` in English or German.
    std::vector<TRemoteButton> ToolbarStartingWith(const std::set<std::string>& firstTexts) const
    {
        for (int nth = 0;; ++nth) {
            const HWND bar = FindChildOfClass(window, TOOLBARCLASSNAMEA, nth);
            if (!bar) return {};
            std::vector<TRemoteButton> buttons = ReadRemoteToolbar(bar);
            if (!buttons.empty() && firstTexts.count(buttons[0].Text) > 0) return buttons;
        }
    }

    std::vector<std::string> ColumnCaptions() const { return ReadRemoteList(FindChildOfClass(window, WC_LISTVIEWA)).Captions(); }

    std::string HelpPanel() const
    {
        const std::vector<std::string> panels = ReadRemoteStatusBar(FindChildOfClass(window, STATUSCLASSNAMEA));
        return panels.empty() ? std::string() : panels[0];
    }

    // Opens the tray menu as a right click on the icon does and types `key` into it.
    void ChooseFromTrayMenu(char key)
    {
        const HWND tray = WindowOf(program.ProcessId(), kTrayIconClass, false);
        ASSERT_NE(tray, nullptr);
        ::PostMessageA(tray, kTrayCallbackMessage, 0, WM_RBUTTONUP);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = WindowOf(program.ProcessId(), kPopupMenuClass)) != nullptr; }))
            << "no tray menu";
        ::PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(key), 0);
        ASSERT_TRUE(WaitFor([&] { return WindowOf(program.ProcessId(), kPopupMenuClass) == nullptr; }));
    }

    // The properties dialog of a new macro, opened by the File menu's first item.
    HWND OpenNewMacro()
    {
        const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
        EXPECT_FALSE(bar.empty());
        if (bar.empty() || bar[0].Items.empty()) return nullptr;
        ::PostMessageA(window, WM_COMMAND, bar[0].Items[0].Id, 0);
        HWND dialog = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (dialog = WindowOf(program.ProcessId(), kMacroFormClass)) != nullptr; }))
            << "no properties dialog";
        return dialog;
    }

    std::string catalogue;
    TProgramHarness program;
    HWND window = nullptr;
};

TEST_F(TranslationSession, TheGermanCatalogueTranslatesItsTextsAndLeavesEveryOtherEnglish)
{
    program.AddMacro(DefaultMacroLine("Broken"), "Goto>Nowhere");
    TranslatedProgram german(catalogue);
    StartReady();

    // The main window: its menus, a menu item with its shortcut, a tool button, list columns, the status bar.
    const std::vector<std::string> menus = MenuCaptions();
    ASSERT_EQ(menus.size(), 7u);
    EXPECT_EQ(menus.front(), "&Datei");
    EXPECT_EQ(menus[4], "&Tools");
    EXPECT_EQ(menus.back(), "&Hilfe");
    const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
    ASSERT_FALSE(bar[0].Items.empty());
    EXPECT_EQ(bar[0].Items[0].Caption, "&Neues Makro\tCtrl+N");
    EXPECT_EQ(BeforeTab(bar[0].Items[1].Caption), "&Macro Properties");
    const std::vector<TRemoteButton> runBar = ToolbarStartingWith({"Jetzt ausf\xFChren", "Run Now"});
    ASSERT_FALSE(runBar.empty());
    EXPECT_EQ(runBar[0].Text, "Jetzt ausf\xFChren");
    EXPECT_EQ(runBar[2].Text, "Record");
    const std::vector<std::string> columns = ColumnCaptions();
    ASSERT_GE(columns.size(), 6u);
    EXPECT_EQ(columns[0], "Makro");
    EXPECT_EQ(columns[1], "Time");
    EXPECT_EQ(columns[5], "Gruppe");
    EXPECT_EQ(HelpPanel(), "Dr\xFC" "cken Sie F1 f\xFC" "r Hilfe");
    ASSERT_TRUE(BringToForeground(window));
    EXPECT_TRUE(SaveWindowPng(window, ScreensFolder() + "main-window-german.png"));

    // The tray menu: its item "&Verbergen" (V) hides the window, and then reads "&Zeigen" (Z).
    ChooseFromTrayMenu('v');
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) == FALSE; })) << "V did not hide the window";
    ChooseFromTrayMenu('z');
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "Z did not show the window";

    // A script error box: its fixed words translated, the label's name as the script gave it.
    const TRequestReply reply = program.Send("Broken");
    EXPECT_TRUE(reply.Sent) << reply.Error;
    const std::vector<std::string> boxes = program.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("| Zeile: 1 Fehler - Sprungmarke Nowhere nicht gefunden! |"), std::string::npos) << boxes[0];

    // The properties dialog: its page captions but AutoLogon's, and nothing of the trigger page.
    const HWND dialog = OpenNewMacro();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::string> pages = ReadRemoteTabs(FindChildOfClass(dialog, WC_TABCONTROLA));
    EXPECT_EQ(pages, (std::vector<std::string>{"Skript", "Zeitplan", "Trigger", "AutoLogon", "Protokoll",
                                               "Encryption", "Hot Key", "Gruppe"}));
    const std::vector<std::string> texts = ControlTexts(dialog);
    EXPECT_TRUE(Contains(texts, "Trigger Type:"));
    EXPECT_FALSE(Contains(texts, "Ausl\xF6sertyp:"));
    EXPECT_TRUE(Contains(texts, "Log Progress Of Macro"));
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(TranslationSession, TheManagersBoxesTranslateTheirFixedWordsAroundWhatIsInsertedAndTheNamedNoticeStaysEnglish)
{
    // Without command definitions the properties dialog shows its notice as it opens.
    fs::remove(fs::path(program.DataFolder()) / "comdef.ini");
    TranslatedProgram german(catalogue);

    // A run request for a script of the Internet, declined: the question's first sentence translated, the
    // address as asked for, the sentence the catalogue lacks in English.
    const std::string address = "http://127.0.0.1:9/nowhere.scp";
    program.Start({address}, {"No"});
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
    const std::vector<std::string> asked = program.Boxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("| Ein Programm will ein Skript aus dem Internet ausf\xFChren:\\n" + address +
                            "\\nA script can do anything you can.  Download and run it? |"),
              std::string::npos)
        << asked[0];

    StartReady();
    const HWND dialog = OpenNewMacro();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; })) << "no notice of the command definitions";
    EXPECT_NE(program.Boxes()[0].find("| Cannot find comdef.ini - Code Builder will be disabled. |"), std::string::npos)
        << program.Boxes()[0];
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(TranslationSession, WithoutLangTheUsersInterfaceLanguageChoosesTheCatalogue)
{
    // The test catalogue as the one of English: the interface language "en_US" falls back to "en".
    TranslatedProgram english(catalogue, "en", "");
    StartReady();
    const std::vector<std::string> menus = MenuCaptions();
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front(), "&Datei");
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(TranslationSession, ADamagedCatalogueChangesNothingAndShowsNothing)
{
    const size_t translations = static_cast<unsigned char>(catalogue[16]) | static_cast<unsigned char>(catalogue[17]) << 8;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", catalogue.substr(0, catalogue.size() - 40)},
        {"wrong magic", "XX" + catalogue.substr(2)},
        {"offsets past its end", catalogue.substr(0, translations) + std::string(8, '\xFF') + catalogue.substr(translations + 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatedProgram german(c.bytes);
        StartReady();
        const std::vector<std::string> menus = MenuCaptions();
        ASSERT_FALSE(menus.empty());
        EXPECT_EQ(menus.front(), "&File");
        EXPECT_EQ(HelpPanel(), "Press F1 For Help");
        EXPECT_TRUE(program.Boxes().empty());
        EXPECT_EQ(program.Close(), 0);
    }
}

// The msgids of a template, unescaped.
std::set<std::string> TemplateTexts(const std::string& pot)
{
    std::set<std::string> texts;
    std::string text;
    bool inId = false;
    const auto unquote = [](const std::string& quoted) {
        std::string plain;
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] != '\\') {
                plain += quoted[i];
                continue;
            }
            const char escaped = quoted[++i];
            plain += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
        }
        return plain;
    };
    std::istringstream lines(pot);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("msgid ", 0) == 0) {
            inId = true;
            text = unquote(line.substr(6));
        } else if (inId && !line.empty() && line[0] == '"') {
            text += unquote(line);
        } else if (inId) {
            texts.insert(text);
            inId = false;
        }
    }
    return texts;
}

TEST_F(TranslationSession, EveryTextTheWindowsShowIsInTheTranslatorsTemplate)
{
    const std::set<std::string> known = TemplateTexts(ScratchFolder::ReadFileBytes(EnvironmentValue("KOLVEX_TRANSLATION_TEMPLATE")));
    ASSERT_FALSE(known.empty()) << "no template";
    TranslatedProgram english("");
    StartReady();
    std::vector<std::string> shown;
    for (const TRemoteMenu& menu : ReadMenuBar(window)) {
        shown.push_back(menu.Caption);
        for (const TRemoteMenuItem& item : menu.Items)
            if (!item.Separator) shown.push_back(BeforeTab(item.Caption));
    }
    for (int nth = 0; const HWND toolbar = FindChildOfClass(window, TOOLBARCLASSNAMEA, nth); ++nth)
        for (const TRemoteButton& button : ReadRemoteToolbar(toolbar))
            if (!button.Separator && !button.Text.empty() && button.Text != "X") shown.push_back(button.Text);
    for (const std::string& column : ColumnCaptions()) shown.push_back(column);
    shown.push_back(HelpPanel());
    const HWND dialog = OpenNewMacro();
    ASSERT_NE(dialog, nullptr);
    // The AutoLogon page's caption and the trigger page stay untranslated.
    for (const std::string& page : ReadRemoteTabs(FindChildOfClass(dialog, WC_TABCONTROLA)))
        if (page != "AutoLogon") shown.push_back(page);
    const HWND triggerPage = PageHolding(dialog, "Trigger Type:");
    ASSERT_NE(triggerPage, nullptr);
    for (const std::string& text : ControlTexts(dialog, triggerPage)) shown.push_back(text);
    for (const std::string& text : shown)
        if (HasLetter(text)) EXPECT_EQ(known.count(text), 1u) << '"' << text << "\" is not in the template";
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Close(), 0);
}

} // namespace
