// Create Exe in the real program, worked from outside as a user works it: a plain macro with a parameter, includes and an icon, and an enciphered one, each compiled into a program; both programs then run on a machine of their own (a fresh Wine prefix, without the program's folder or data folder), write what their scripts write and end, and no deciphered copy is left anywhere. A script that cannot be read is named; the program takes no command while the runtime runs; compiled programs stop at Shift+Esc while the tray program holds the key, unless told not to.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "interpreter/cipher.h"
#include "interpreter/interpreter_state.h"
#include "manager/compile/compile_form.h"
#include "manager/dialogs/password_form.h"
#include "manager/library/macro_line.h"
#include "manager/runs/macro_passwords.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/host_path.h"
#include "tests/kit/menu_dialog.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace Ids = CompileFormIds;

constexpr auto kStartTimeout = 30s;
// The compile copies the runtime and waits for it; the fresh prefix boots once for both programs.
constexpr auto kCompileTimeout = 30s;
constexpr auto kFreshRunTimeout = 75s;
constexpr char kPassword[] = "opensesame";
// A line that no file may show in the clear once the enciphered macro is compiled.
constexpr char kSecretLine[] = "Let>SECRET=zebra crossing 17";

bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

HWND Control(HWND window, int id) { return FindChildWithId(window, id); }

// A control's text, asked of its window (another process's edit keeps no caption of its own).
std::string Text(HWND control)
{
    char text[1024] = {};
    ::SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string FileText(const fs::path& path) { return ScratchFolder::ReadFileBytes(path.string()); }

// An icon file of one 16 x 16 image of 32 bits: its directory, then the image's header, pixels and mask.
std::string IconFileBytes()
{
    constexpr int kSide = 16;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = kSide;
    header.biHeight = 2 * kSide;  // the colour rows, then the mask's
    header.biPlanes = 1;
    header.biBitCount = 32;
    std::string image(reinterpret_cast<const char*>(&header), sizeof(header));
    image.append(kSide * kSide * 4, '\x7F');
    image.append(kSide * 4, '\0');
    const auto number = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return out;
    };
    return number(0, 2) + number(1, 2) + number(1, 2) + std::string{kSide, kSide, 0, 0} + number(1, 2) + number(32, 2) +
           number(static_cast<uint32_t>(image.size()), 4) + number(6 + 16, 4) + image;
}

// Whether the program's resources hold the icon group its windows and tray icon show, under the name
// the program loads it by.
bool CarriesAnIcon(const fs::path& program)
{
    const HMODULE module = ::LoadLibraryExA(program.string().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    const HICON icon = static_cast<HICON>(::LoadImageA(module, kMainIconName, IMAGE_ICON, 16, 16, 0));
    if (icon) ::DestroyIcon(icon);
    ::FreeLibrary(module);
    return icon != nullptr;
}

class CreateExeSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.WriteFile("groups.dat", "All Macros\r\n");
        program.WriteFile("groups.ini", "[***SETTINGS***]\r\nCurGroup=0\r\n");
        // The second include has a blank before ">", which the runner takes as an include too.
        program.AddMacro(DefaultMacroLine("Greeter"),
                         "Include>%SCRIPT_DIR%\\part.scp\n"
                         "  Include >%SCRIPT_DIR%\\more.scp\n"
                         "WriteLn>%SCRIPT_DIR%\\greeting.txt,r,%greeting% %who%%mark%");
        program.WriteFile("part.scp", "Let>mark=!\r\n");
        program.WriteFile("more.scp", "Let>mark=%mark%?\r\n");
        // Runs until go.txt is there, then says so in <out>.ran.
        program.AddMacro(DefaultMacroLine("Looper"), "WriteLn>%SCRIPT_DIR%\\%out%.started,r,yes\n"
                                                     "Label>Again\n"
                                                     "IfFileExists>%SCRIPT_DIR%\\go.txt\n"
                                                     "  WriteLn>%SCRIPT_DIR%\\%out%.ran,r,yes\n"
                                                     "  Exit\n"
                                                     "EndIf\n"
                                                     "Wait>0.05\n"
                                                     "Goto>Again");
        // Shift+F9: says whether the runtime's box was open when it ran.
        TSchedFields probe = ParseMacroLine(DefaultMacroLine("Probe"));
        probe.HotKey = "6F9";
        program.AddMacro(BuildMacroLine(probe), "IfWindowOpen>Script Compiler\n"
                                                "  WriteLn>%SCRIPT_DIR%\\probe.txt,r,during\n"
                                                "Else\n"
                                                "  WriteLn>%SCRIPT_DIR%\\probe.txt,r,after\n"
                                                "EndIf");
        program.WriteFile("greeter.ico", IconFileBytes());
        TSchedFields secret{.Name = "Secret", .EncryptionMode = "1", .QuickLaunch = "Y", .ScheduleEnabled = "1",
                            .RunState = "I", .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn", .LogonMode = "6"};
        secret.Recovery = "0";
        std::ofstream(DataFile("macros.dat"), std::ios::binary | std::ios::app)
            << BuildMacroLine(secret) << "\r\n"
            << DefaultMacroLine("Unwritten") << "\r\n";
        const TWipedBytes password = PasswordFileBytes(kScriptKeyPrefix, kPassword);
        program.WriteFile("Secret.pwd", std::string(password.data(), password.size()));
        const std::string plain = std::string(kSecretLine) + "\r\nWriteLn>%SCRIPT_DIR%\\secret.txt,r,%SECRET%\r\n";
        const TWipedBytes enciphered = EncipheredFileBytes(ScriptFileKey(kScriptKeyPrefix, kPassword), {plain});
        program.WriteFile("Secret.scp", std::string(enciphered.data(), enciphered.size()));
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kCompileFormClass, kPasswordFormClass};
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow(program.ProcessId());
        ASSERT_NE(window, nullptr);
        list = FindChildOfClass(window, WC_LISTVIEWA);
        ASSERT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 5; }));
    }

    fs::path DataFile(const std::string& name) const { return fs::path(program.DataFolder()) / name; }

    // The macro's row selected, then Tools / Create Exe.
    void ChooseCreateExe(const std::string& name)
    {
        const TRemoteList rows = ReadRemoteList(list);
        for (int row = 0; row < static_cast<int>(rows.Rows.size()); ++row) {
            if (rows.Rows[static_cast<size_t>(row)].at(0) == name) {
                ASSERT_TRUE(SelectRemoteRows(list, {row}));
            }
        }
        const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
        const TRemoteMenuItem* item = FindMenuItem(bar, "&Tools", "Create &Exe");
        ASSERT_NE(item, nullptr);
        ::PostMessageA(window, WM_COMMAND, item->Id, 0);
    }

    // The compile options once they show and take input.
    HWND WaitForOptions() const
    {
        HWND dialog = nullptr;
        WaitFor([&] {
            dialog = FindProgramWindow(program.ProcessId(), kCompileFormClass);
            return Shown(dialog) && ::IsWindowEnabled(dialog) && Control(dialog, Ids::Button2);
        });
        return Shown(dialog) ? dialog : nullptr;
    }

    // Create Exe of the macro into `output` with `options` typed, OK, and the compile done.
    bool CompileInto(const std::string& name, const fs::path& output, const std::string& options)
    {
        ChooseCreateExe(name);
        const HWND dialog = WaitForOptions();
        if (!dialog) return false;
        SetText(dialog, Ids::txtOutput, output.string());
        SetText(dialog, Ids::txtOpts, options);
        return ConfirmAndWait(dialog, output);
    }

    static void SetText(HWND dialog, int id, const std::string& text)
    {
        ::SendMessageA(Control(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // The password prompt answered.
    void GivePassword() const
    {
        HWND prompt = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            prompt = FindProgramWindow(program.ProcessId(), kPasswordFormClass);
            return Shown(prompt) && ::IsWindowEnabled(prompt);
        })) << "no password prompt";
        EXPECT_TRUE(TypeIntoRemoteControl(Control(prompt, PasswordFormIds::txtPassword), kPassword));
        ::PostMessageA(Control(prompt, PasswordFormIds::btnOK), BM_CLICK, 0, 0);
    }

    // OK in the options; true once the output is there and the main window takes input again (the
    // runtime has ended and the compile step is done).
    bool ConfirmAndWait(HWND dialog, const fs::path& output) const
    {
        ::PostMessageA(Control(dialog, Ids::Button2), BM_CLICK, 0, 0);
        return WaitFor([&] { return fs::exists(output) && !Shown(dialog) && ::IsWindowEnabled(window); },
                       kCompileTimeout);
    }

    // The files of the data folder and of the temporary folder that show the secret line.
    std::vector<std::string> FilesShowingTheSecret() const
    {
        std::vector<std::string> found;
        std::error_code error;
        for (const fs::path& folder : {fs::path(program.DataFolder()), fs::temp_directory_path()})
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.is_regular_file(error) && FileText(entry.path()).find(kSecretLine) != std::string::npos)
                    found.push_back(entry.path().string());
        return found;
    }

    // Runs every program of `folder` in a fresh prefix with `arguments`; the report's lines.
    std::string RunOnAMachineOfTheirOwn(const ScratchFolder& folder, const std::string& arguments) const
    {
        const char* script = std::getenv("KOLVEX_FRESH_PREFIX_RUN");
        if (!script) return "no KOLVEX_FRESH_PREFIX_RUN";
        const std::string done = HostPath(folder.Path()) + "/done.txt";
        std::string line = "/bin/bash " + std::string(script) + " " + done + " " + HostPath(folder.Path()) + " " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA("Z:\\bin\\bash", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
            return "bash did not start";
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
        // The report appears whole once every program has ended.
        const fs::path report = fs::path(folder.Path()) / "done.txt";
        if (!WaitFor([&] { return fs::exists(report); }, kFreshRunTimeout, 250ms)) return "no report";
        return FileText(report);
    }

    TProgramHarness program;
    HWND window = nullptr;
    HWND list = nullptr;
};

TEST_F(CreateExeSession, CompiledMacrosRunOnAMachineWithoutTheProgram)
{
    // The plain macro: a parameter carried in the options, the include compiled in, an icon.
    ChooseCreateExe("Greeter");
    const HWND options = WaitForOptions();
    ASSERT_NE(options, nullptr) << testing::PrintToString(program.Boxes());
    EXPECT_EQ(Text(Control(options, Ids::txtOutput)), DataFile("Greeter.exe").string());
    ::SendMessageA(Control(options, Ids::txtOpts), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" /greeting=hello /who=nobody"));
    const std::string icon = DataFile("greeter.ico").string();
    ::SendMessageA(Control(options, Ids::txtIcon), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(icon.c_str()));
    ::PostMessageA(Control(options, Ids::CheckBox2), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Text(Control(options, Ids::txtOpts)) == " /greeting=hello /who=nobody /NOSYSTRAY"; }));
    EXPECT_TRUE(SaveWindowPng(options, ScreensFolder() + "create-exe-options.png"));
    ASSERT_TRUE(ConfirmAndWait(options, DataFile("Greeter.exe"))) << testing::PrintToString(program.Boxes());
    EXPECT_TRUE(CarriesAnIcon(DataFile("Greeter.exe")));

    // The enciphered macro: its password asked for, then the same dialog; Cancel first, then OK.
    for (const bool confirm : {false, true}) {
        ChooseCreateExe("Secret");
        GivePassword();
        const HWND secretOptions = WaitForOptions();
        ASSERT_NE(secretOptions, nullptr) << testing::PrintToString(program.Boxes());
        if (!confirm) {
            ::PostMessageA(Control(secretOptions, Ids::Button3), BM_CLICK, 0, 0);
            ASSERT_TRUE(WaitFor([&] { return !Shown(secretOptions) && ::IsWindowEnabled(window); }));
            EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{}) << "after Cancel";
            continue;
        }
        ::SendMessageA(Control(secretOptions, Ids::txtOpts), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" /NOSYSTRAY"));
        ASSERT_TRUE(ConfirmAndWait(secretOptions, DataFile("Secret.exe"))) << testing::PrintToString(program.Boxes());
    }
    EXPECT_EQ(FilesShowingTheSecret(), std::vector<std::string>{}) << "the program carries the script enciphered";
    EXPECT_FALSE(fs::exists(DataFile("Secret.dec")));
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{});
    EXPECT_EQ(program.Close(), 0);

    // Each program alone in a folder of its own, on a machine of its own: its own command line's
    // parameter wins over the carried one, and "/LOGFILE=" logs the run.
    ScratchFolder elsewhere;
    for (const char* name : {"Greeter.exe", "Secret.exe"}) fs::copy_file(DataFile(name), fs::path(elsewhere.Path()) / name);
    EXPECT_EQ(RunOnAMachineOfTheirOwn(elsewhere, "/who=world /LOGFILE=run.log"), "Greeter.exe 0\nSecret.exe 0\n");
    EXPECT_EQ(FileText(fs::path(elsewhere.Path()) / "greeting.txt"), "hello world!?\r\n");
    EXPECT_EQ(FileText(fs::path(elsewhere.Path()) / "secret.txt"), "zebra crossing 17\r\n");
    const std::string log = FileText(fs::path(elsewhere.Path()) / "run.log");
    EXPECT_NE(log.find("Started Macro : Greeter"), std::string::npos) << log;
    EXPECT_NE(log.find("Finished Macro : Secret"), std::string::npos) << log;
    // What the runs leave beside the programs is what their scripts wrote: no copy of a script.
    EXPECT_EQ(elsewhere.Names(),
              (std::vector<std::string>{"Greeter.exe", "Secret.exe", "done.txt", "greeting.txt", "run.log", "secret.txt"}));
}

TEST_F(CreateExeSession, AScriptThatCannotBeReadIsNamed)
{
    ChooseCreateExe("Unwritten");
    const HWND options = WaitForOptions();
    ASSERT_NE(options, nullptr) << testing::PrintToString(program.Boxes());
    ::PostMessageA(Control(options, Ids::Button2), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); })) << "no message";
    const std::string box = program.Boxes().front();
    EXPECT_EQ(box.rfind("Information | " + std::string(CompileTexts::kScriptUnreadable), 0), 0u) << box;
    EXPECT_NE(box.find(DataFile("Unwritten.scp").string()), std::string::npos) << box;
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(CreateExeSession, WhileTheRuntimeRunsTheProgramTakesNoCommand)
{
    // The runtime cannot write into a folder that is not there: it shows its error and waits for it
    // to be answered, the program waiting for it meanwhile.
    ChooseCreateExe("Greeter");
    const HWND options = WaitForOptions();
    ASSERT_NE(options, nullptr) << testing::PrintToString(program.Boxes());
    SetText(options, Ids::txtOutput, DataFile("gone\\Greeter.exe").string());
    ::PostMessageA(Control(options, Ids::Button2), BM_CLICK, 0, 0);
    HWND runtimeBox = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (runtimeBox = ::FindWindowA("#32770", "Script Compiler")) != nullptr; }, kCompileTimeout));
    EXPECT_FALSE(::IsWindowEnabled(window));

    // A macro's hot key pressed now is taken only once the compile is done.
    PressKeys({VK_SHIFT, VK_F9});
    WaitFor([&] { return fs::exists(DataFile("probe.txt")); }, 3s);
    ::PostMessageA(runtimeBox, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window) != FALSE; }, kCompileTimeout));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(DataFile("probe.txt")); }));
    EXPECT_EQ(FileText(DataFile("probe.txt")), "after\r\n");
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(CreateExeSession, CompiledProgramsStopAtShiftEscWhileTheTrayProgramHoldsIt)
{
    ASSERT_TRUE(CompileInto("Looper", DataFile("Looper.exe"), " /NOSYSTRAY /out=looper"));
    ASSERT_TRUE(CompileInto("Looper", DataFile("Steady.exe"), " /NOSYSTRAY /NOSTOPKEY /out=steady"));
    EXPECT_FALSE(HotKeyFree(MOD_SHIFT, VK_ESCAPE)) << "the tray program holds the stop key";
    std::vector<PROCESS_INFORMATION> started;
    for (const char* name : {"Looper.exe", "Steady.exe"}) {
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        std::string line = "\"" + DataFile(name).string() + "\"";
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            << name;
        ::CloseHandle(process.hThread);
        started.push_back(process);
    }
    const TKernelHandle looper(started[0].hProcess);
    const TKernelHandle steady(started[1].hProcess);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(DataFile("looper.started")) && fs::exists(DataFile("steady.started")); },
                        kCompileTimeout));

    // The tray program has the key: the first program watches for it another way, the second,
    // told /NOSTOPKEY, not at all.
    PressKeys({VK_SHIFT, VK_ESCAPE});
    EXPECT_EQ(::WaitForSingleObject(looper.Get(), 30000), static_cast<DWORD>(WAIT_OBJECT_0)) << "not stopped";
    program.WriteFile("go.txt", "x");
    EXPECT_EQ(::WaitForSingleObject(steady.Get(), 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_FALSE(fs::exists(DataFile("looper.ran"))) << "ran to its end";
    EXPECT_TRUE(fs::exists(DataFile("steady.ran"))) << "/NOSTOPKEY stopped all the same";
    EXPECT_EQ(program.Close(), 0);
}

} // namespace
