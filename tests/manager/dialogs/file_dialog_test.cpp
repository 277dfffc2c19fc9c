// Tests of the manager's file dialog: the system's open and save dialogs answered from a thread of the test as a user would.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include "manager/dialogs/file_dialog.h"
#include "tests/kit/scratch_folder.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct DialogSearch {
    const std::function<bool(HWND)>* Accept;
    HWND Found = nullptr;
};

BOOL CALLBACK TakeDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof(className));
    if (std::string(className) != "#32770" || !::IsWindowVisible(window) || !(*search->Accept)(window)) return TRUE;
    search->Found = window;
    return FALSE;
}

// The first visible dialog-class window of `thread` that `accept` takes, waited for up to `patience`.
HWND WaitForDialog(DWORD thread, const std::function<bool(HWND)>& accept, Clock::duration patience = 10s)
{
    DialogSearch search{&accept};
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        ::EnumThreadWindows(thread, &TakeDialog, reinterpret_cast<LPARAM>(&search));
        if (search.Found) return search.Found;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// The file name box: a combo box in the dialogs of today, an edit in the older ones.
HWND FileNameBox(HWND dialog)
{
    if (HWND combo = ::GetDlgItem(dialog, cmb13)) return combo;
    return ::GetDlgItem(dialog, edt1);
}

void Press(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Waits on a thread of its own for the file dialog titled `title` of the calling thread and hands it to
// `answer`; a dialog it cannot answer is cancelled, so that a fault cannot hang the run.
class DialogAnswerer {
public:
    DialogAnswerer(std::string title, std::function<void(HWND dialog)> answer)
        : title_(std::move(title)), answer_(std::move(answer)), guiThread_(::GetCurrentThreadId()),
          worker_([this] { Run(); })
    {
    }
    ~DialogAnswerer() { worker_.join(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    bool Found() const { return found_; }

private:
    void Run()
    {
        HWND dialog = WaitForDialog(guiThread_, [this](HWND window) { return WindowText(window) == title_; });
        if (!dialog) {
            if (HWND other = WaitForDialog(guiThread_, [](HWND) { return true; }, 1s)) Press(other, IDCANCEL);
            return;
        }
        found_ = true;
        answer_(dialog);
    }

    std::string title_;
    std::function<void(HWND)> answer_;
    DWORD guiThread_;
    std::atomic<bool> found_{false};
    std::thread worker_;
};

// Types `name` into the dialog's file name box and presses its OK button.
std::function<void(HWND)> Choose(const std::string& name)
{
    return [name](HWND dialog) {
        ::SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Press(dialog, IDOK);
    };
}

// Types `name`, presses OK and answers with `boxButton` the message box the dialog may raise (`boxSeen`
// tells whether it did); a dialog still open after that is cancelled.
std::function<void(HWND)> ChooseAnsweringBox(const std::string& name, int boxButton, std::atomic<bool>& boxSeen)
{
    return [name, boxButton, &boxSeen](HWND dialog) {
        Choose(name)(dialog);
        const DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
        const auto deadline = Clock::now() + 5s;
        while (::IsWindow(dialog) && Clock::now() < deadline) {
            if (HWND box = WaitForDialog(thread, [dialog](HWND window) { return window != dialog; }, 100ms)) {
                boxSeen = true;
                Press(box, boxButton);
                std::this_thread::sleep_for(500ms);
                if (::IsWindow(dialog)) Press(dialog, IDCANCEL);
                return;
            }
        }
    };
}

std::function<void(HWND)> Cancel()
{
    return [](HWND dialog) { Press(dialog, IDCANCEL); };
}

// Puts the process's current folder back at the end of a scope.
class CurrentFolderScope {
public:
    CurrentFolderScope() : saved_(std::filesystem::current_path()) {}
    ~CurrentFolderScope() { std::filesystem::current_path(saved_); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path saved_;
};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write("existing.txt", "x"); }

    // The dialog titled "Pick" over `folder`, answered by `answer`.
    bool Pick(bool save, bool keepFolder, bool overwritePrompt, bool mustExist, std::string& fileName,
              std::function<void(HWND)> answer)
    {
        DialogAnswerer answerer("Pick", std::move(answer));
        const bool confirmed = ShowFileDialog(nullptr, "", "Text Files (*.txt)|*.txt|All Files|*.*", save, keepFolder,
                                              overwritePrompt, mustExist, fileName, "Pick", folder.Path());
        EXPECT_TRUE(answerer.Found()) << "no dialog titled Pick";
        return confirmed;
    }

    CurrentFolderScope currentFolder;
    ScratchFolder folder;
};

struct ChoiceCase {
    const char* Name;
    std::string Given;
    bool Save;
    std::optional<std::string> Typed;  // none: cancelled
    bool ExpectConfirmed;
    std::string ExpectedFile;  // in the folder; empty: the name given stays
};

TEST_F(FileDialogTest, ConfirmGivesTheChosenPathAndCancelLeavesTheNameAsItWas)
{
    const ChoiceCase cases[] = {
        {"open an existing file in the start folder", "given.txt", false, "existing.txt", true, "existing.txt"},
        {"open cancelled", "given.txt", false, std::nullopt, false, ""},
        {"save, the file need not exist though asked to", "given.txt", true, "new.txt", true, "new.txt"},
        {"save cancelled", "given.txt", true, std::nullopt, false, ""},
        {"cancelled with a name longer than the box takes", std::string(300, 'n'), false, std::nullopt, false, ""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string fileName = c.Given;
        const bool confirmed = Pick(c.Save, true, true, true, fileName, c.Typed ? Choose(*c.Typed) : Cancel());
        EXPECT_EQ(confirmed, c.ExpectConfirmed);
        EXPECT_EQ(fileName, c.ExpectedFile.empty() ? c.Given : folder.File(c.ExpectedFile));
    }
}

struct BoxCase {
    const char* Name;
    bool Save;
    std::string Typed;
    bool OverwritePrompt;
    bool MustExist;
    int BoxButton;
    bool ExpectBox;
    bool ExpectConfirmed;
};

TEST_F(FileDialogTest, TheDialogAsksBeforeOverwritingAndRefusesAMissingFileOnlyWhenTold)
{
    const BoxCase cases[] = {
        {"open of a missing file that must exist", false, "missing.txt", true, true, IDOK, true, false},
        {"open of a missing file that need not exist", false, "missing.txt", true, false, IDOK, false, true},
        {"save onto a file, asked and confirmed", true, "existing.txt", true, true, IDYES, true, true},
        {"save onto a file, asked and declined", true, "existing.txt", true, true, IDNO, true, false},
        {"save onto a file, not asked", true, "existing.txt", false, true, IDYES, false, true},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::atomic<bool> boxSeen{false};
        std::string fileName;
        const bool confirmed = Pick(c.Save, true, c.OverwritePrompt, c.MustExist, fileName,
                                    ChooseAnsweringBox(c.Typed, c.BoxButton, boxSeen));
        EXPECT_EQ(boxSeen.load(), c.ExpectBox);
        EXPECT_EQ(confirmed, c.ExpectConfirmed);
        EXPECT_EQ(fileName, c.ExpectConfirmed ? folder.File(c.Typed) : "");
    }
}

// Wine's save dialog does not enforce the option, so the rule is checked where it is made.
TEST(FileDialogFlags, OnlyAnOpenDialogAsksForAnExistingFile)
{
    EXPECT_NE(FileDialogFlags(false, true, true, true) & OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(FileDialogFlags(true, true, true, true) & OFN_FILEMUSTEXIST, 0u);
}

TEST_F(FileDialogTest, TheCurrentFolderMovesToTheChosenFileUnlessKept)
{
    ScratchFolder elsewhere;
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        std::filesystem::current_path(elsewhere.Path());
        std::string fileName;
        ASSERT_TRUE(Pick(false, keep, true, true, fileName, Choose("existing.txt")));
        EXPECT_EQ(std::filesystem::current_path(), keep ? elsewhere.Path() : folder.Path());
    }
}

TEST_F(FileDialogTest, TheCompileOutputDialogGivesANameWithoutExtensionTheProgramExtension)
{
    std::string fileName;
    DialogAnswerer answerer(kCompileOutputDialog.Title, Choose("macro"));
    EXPECT_TRUE(ShowFileDialog(nullptr, kCompileOutputDialog, true, fileName, folder.Path()));
    EXPECT_TRUE(answerer.Found());
    EXPECT_EQ(fileName, folder.File("macro.exe"));
}

} // namespace
