// TfrmDrellan: creation and close, the idle timer, the stop request, the error box, waits, the runs' script controls, and the system facts a run reads.
#include "desktop/host_form.h"

#include <cstdio>
#include <string_view>

#include <shlobj.h>

#include "desktop/process_start.h"
#include "desktop/script_control_win32.h"
#include "desktop/special_folder.h"
#include "desktop/system_version.h"
#include "desktop/window_search.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/run_entries.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "ui/application.h"
#include "ui/icons.h"
#include "ui/message_dialog.h"
#include "ui/module_path.h"
#include "ui/thread_input.h"

namespace {

// Serves as the host of the macro runs: an invisible form whose state_ holds the system facts a
// run reads and the stop request that ends it. The constructor sets up the tray icon, the shell
// operations and the one-second timer, then FormCreate fills the state in an order that matters.
// The waits pump messages themselves, so timer ticks, closing and stop requests still get through
// while a run is busy. StopMacro is the common clean-up path, used at creation and at close.
// Message boxes go through ShowRunBox, which lets a stop close them.
constexpr const char* kConfirmCaption = "Confirm";
// Just below the largest int32_t, 2147483647: the idle counters stop here instead of overflowing.
constexpr int32_t kIdleTickLimit = 2147483640;
constexpr int kIconSize = 32;

TFormParams HostFormParams()
{
    TFormParams params;
    params.ClassName = "TfrmDrellan";
    // ShowTrayIcon also uses this caption as the hint of the tray icon.
    params.Caption = std::string("Shift+Esc") + " " + Tr("To Stop");
    params.BorderStyle = TBorderStyle::None;
    params.Left = 0;
    params.Top = 0;
    // The user never sees the form: it is shrunk to nothing.
    params.Width = 0;
    params.Height = 0;
    return params;
}



// A locale value; `fallback` only when the system cannot give it (an empty value is a value).
std::string LocaleText(LCTYPE type, const std::string& fallback)
{
    char buffer[256];
    const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof(buffer));
    // The length counts the closing NUL: "PM" gives 3 and two characters are kept. A length of 1
    // is therefore an empty value, while 0 is a failure.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : fallback;
}

TFormatSettings ReadFormatSettings()
{
    TFormatSettings settings;
    settings.ShortDateFormat = LocaleText(LOCALE_SSHORTDATE, settings.ShortDateFormat);
    settings.LongTimeFormat = LocaleText(LOCALE_STIMEFORMAT, settings.LongTimeFormat);
    settings.ShortTimeFormat = LocaleText(LOCALE_SSHORTTIME, settings.ShortTimeFormat);
    const std::string decimal = LocaleText(LOCALE_SDECIMAL, ".");
    // The setting holds a single character, so only the first one of the locale's text is used.
    if (!decimal.empty()) settings.DecimalSeparator = decimal.front();
    settings.TimeAMString = LocaleText(LOCALE_S1159, settings.TimeAMString);
    settings.TimePMString = LocaleText(LOCALE_S2359, settings.TimePMString);
    for (int month = 0; month < 12; ++month) {
        const auto i = static_cast<size_t>(month);
        settings.ShortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + month, settings.ShortMonthNames[i]);
        settings.LongMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + month, settings.LongMonthNames[i]);
    }
    // The locale counts days from Monday, the settings from Sunday.
    for (int day = 0; day < 7; ++day) {
        const auto i = static_cast<size_t>(day);
        // Sunday (day 0) gives offset 6, the seventh locale name, and Monday (day 1) gives offset
        // 0, the first.
        const LCTYPE offset = static_cast<LCTYPE>((day + 6) % 7);
        settings.ShortDayNames[i] = LocaleText(LOCALE_SABBREVDAYNAME1 + offset, settings.ShortDayNames[i]);
        settings.LongDayNames[i] = LocaleText(LOCALE_SDAYNAME1 + offset, settings.LongDayNames[i]);
    }
    return settings;
}

// A system folder read into a buffer of `capacity` characters; empty when it does not fit.
template <typename Reader>
std::string SystemFolderText(Reader reader, UINT capacity)
{
    std::string buffer(capacity, '\0');
    const UINT length = reader(buffer.data(), capacity);
    // When the buffer is too small the system returns the size it needs, which is at least the
    // capacity; 0 is a failure.
    if (length == 0 || length >= capacity) return {};
    buffer.resize(length);
    return buffer;
}

std::string LogonUserName()
{
    char buffer[255];
    DWORD size = sizeof(buffer);
    if (!::GetUserNameA(buffer, &size) || size == 0) return {};
    // GetUserNameA counts the closing NUL in the size, so one character is taken off.
    return std::string(buffer, size - 1);
}

// A new empty file "zivr" + four hex digits + ".tmp" in `folder` (which ends with a backslash); empty when none could be made.
std::string CreateZivrFile(const std::string& folder)
{
    // The search starts at the low 16 bits of the tick count and wraps round, trying each value
    // but 0 at most once. From 0xFFFF the next name tried is the one for 0001.
    const unsigned first = static_cast<unsigned>(::GetTickCount());
    for (unsigned step = 0; step < 0x10000; ++step) {
        const unsigned unique = (first + step) & 0xFFFFu;
        if (unique == 0) continue;
        char name[16];
        std::snprintf(name, sizeof(name), "zivr%04X.tmp", unique);
        const std::string path = folder + name;
        // CREATE_NEW checks for the name and creates the file in one step, so two programs trying
        // the same name cannot both get it.
        const TKernelHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                               nullptr));
        if (file) return path;
        const DWORD error = ::GetLastError();
        // Only a name already taken is worth another try. An error such as a missing folder or
        // denied access would come back for the other names too.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// "yyyymmddhhnnss" of a moment.
std::string CompactStamp(const TDateTimeParts& when)
{
    char buffer[32];
    // Zero padding keeps the stamp at 14 digits for a four-digit year: 5 March 2024, 09:07:02
    // gives "20240305090702".
    std::snprintf(buffer, sizeof(buffer), "%04d%02d%02d%02d%02d%02d", static_cast<int>(when.Year),
                  static_cast<int>(when.Month), static_cast<int>(when.Day), static_cast<int>(when.Hour),
                  static_cast<int>(when.Minute), static_cast<int>(when.Second));
    return buffer;
}

TMessageKind MessageKindOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return TMessageKind::Warning;
    case TMsgDlgType::mtError: return TMessageKind::Error;
    case TMsgDlgType::mtInformation: return TMessageKind::Information;
    case TMsgDlgType::mtConfirmation: return TMessageKind::Confirmation;
    case TMsgDlgType::mtCustom: break;
    }
    return TMessageKind::Custom;
}

TMessageButtons MessageButtonsOf(TMsgDlgButtons buttons)
{
    switch (buttons) {
    case TMsgDlgButtons::OkAbort: return TMessageButtons::OkAbort;
    case TMsgDlgButtons::Ok: return TMessageButtons::Ok;
    case TMsgDlgButtons::AbortIgnore: return TMessageButtons::AbortIgnore;
    case TMsgDlgButtons::YesNo: break;
    }
    return TMessageButtons::YesNo;
}

} // namespace

TfrmDrellan::TfrmDrellan(TApplication& application) : TForm(application, HostFormParams())
{
    TrayIcon1.BalloonTitle = "Running:";
    TrayIcon1.BalloonFlags = NIIF_INFO;
    // The script file commands: no questions; CF_OVERWRITE sets RenameOnCollision at each call.
    ShellFileOp1.NoConfirmation = true;
    ShellFileOp1.RenameOnCollision = true;
    // One tick a second: the idle counters thus count roughly in seconds, and tmrIdleTimer takes
    // 1000 off AutoConfirmMs at a tick.
    tmrIdle.SetInterval(1000);
    tmrIdle.OnTimer = [this] { tmrIdleTimer(); };
    formats_ = ReadFormatSettings();
    FormCreate();
}

TfrmDrellan::~TfrmDrellan() = default;

void TfrmDrellan::FormCreate()
{
    // The cipher, the watch list and the dialog events start out as the state's defaults.
    SetBounds(0, 0, 0, 0);
    SetIcon(CopyIconHandle(Application().Icon()));
    alternateIcon_ = CreateSquareIcon(kIconSize, RGB(255, 140, 0), RGB(96, 48, 0), RGB(255, 255, 255));
    ExcludeOwnWindows = false;
    SeedRandomFromClock();
    state_.ScriptKeyPrefix = kScriptKeyPrefix;
    // Must come before the command line is read: it assigns NoTrayIcon outright and would undo a
    // -NOSYSTRAY switch applied earlier.
    ReadOSVersion();
    state_.WatchList.clear();
    state_.DialogEvents.clear();
    if (CommandLineContains("-NOSYSTRAY") || CommandLineContains("/NOSYSTRAY")) NoTrayIcon = true;
    // Must come before ShowTrayIcon, which hands the form's current icon to the tray.
    if (ScreenColorDepth() < 32) UseLowColourIcons();
    ShowNoActivate();
    if (!NoTrayIcon) ShowTrayIcon();
    if (CommandLineContains("/HIDE") || CommandLineContains("-HIDE")) {
        Application().HideWindow();
        Hide();
    }
    // Fills state_.SystemFolder, which the next lines use to look for the script libraries.
    ReadSystemNames();
    const std::string systemFolder = state_.SystemFolder + "\\";
    // All three files must be there; one missing is enough to report script support as
    // unavailable.
    state_.VBScriptAvailable = FileExists(systemFolder + "msscript.ocx") && FileExists(systemFolder + "vbscript.dll") &&
                               FileExists(systemFolder + "scrrun.dll");
    // The form starts out as after a stop, through the same clean-up that a close uses.
    StopMacro();
    state_.AutoConfirm = false;
    state_.GuardScreenSaver = true;
}

void TfrmDrellan::ReadOSVersion()
{
    const TSystemVersion info = RunningSystemVersion();
    std::string platform;
    DWORD build = info.Build;
    switch (info.Platform) {
    case VER_PLATFORM_WIN32s: platform = "Win32S"; break;
    case VER_PLATFORM_WIN32_WINDOWS:
        platform = "95/98";
        // On this platform the high word repeats the version, so only the low word is the build:
        // 0x040A08AE gives 2222.
        build = LOWORD(info.Build);
        break;
    case VER_PLATFORM_WIN32_NT: platform = "NT"; break;
    default: break;
    }
    // Windows NT platform, version 10.0, build 19045 reads "NT.10.0.19045". An unknown platform
    // leaves the part before the first dot empty.
    state_.OSVersion = platform + "." + IntToStr(info.Major) + "." + IntToStr(info.Minor) + "." +
                       IntToStr(build);
    // The NT line has a notification area only from version 4 on.
    NoTrayIcon = info.Platform == VER_PLATFORM_WIN32_NT && info.Major < 4;
}

void TfrmDrellan::UseLowColourIcons()
{
    // The program's 16-colour cog; a program built without it gets a plain square of the same colours.
    TIconHandle lowColour(static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), "TRAYLOWCOLOUR", IMAGE_ICON, kIconSize, kIconSize, 0)));
    SetIcon(lowColour ? std::move(lowColour)
                      : CreateSquareIcon(kIconSize, RGB(0, 0, 128), RGB(0, 0, 0), RGB(255, 255, 255)));
    alternateIcon_ = CreateSquareIcon(kIconSize, RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 0));
}

void TfrmDrellan::ShowTrayIcon()
{
    TrayIcon1.SetIcon(Icon());
    // A failed first try blocks the calling thread for ten seconds.
    if (!TrayIcon1.SetVisible(true)) {
        // The shell may not be up yet at log-on: one more try, without letting messages run.
        ::Sleep(10000);
        TrayIcon1.SetVisible(true);
    }
    TrayIcon1.SetHint(Caption());
}

void TfrmDrellan::ReadSystemNames()
{
    // A folder that cannot be read is left as an empty string, whereas the machine name becomes
    // "ERR".
    state_.WindowsFolder = SystemFolderText(::GetWindowsDirectoryA, MAX_PATH);
    state_.SystemFolder = SystemFolderText(::GetSystemDirectoryA, MAX_PATH);
    state_.LogonUserName = LogonUserName();
    state_.MachineName = ComputerName();
}

bool TfrmDrellan::CommandLineContains(const char* text) const
{
    // The program's own path never counts: a folder named "-HIDE" hides nothing.
    for (const std::string& parameter : Application().Parameters())
        if (parameter.find(text) != std::string::npos) return true;
    return false;
}

void TfrmDrellan::FormClose() { StopMacro(); }

void TfrmDrellan::tmrIdleTimer()
{
    if (IdleTicks < kIdleTickLimit) ++IdleTicks;
    if (PaintIdleTicks < kIdleTickLimit) ++PaintIdleTicks;
    if (state_.AutoConfirm) {
        // The wait is rounded up to whole ticks: 2500 goes to 1500, 500 and -500, and the fourth
        // tick answers. The value then stays at -1, so while AutoConfirm is on, later ticks answer
        // a newly opened box at once.
        if (state_.AutoConfirmMs < 1) {
            AnswerConfirmDialog();
            state_.AutoConfirmMs = -1;
        } else {
            state_.AutoConfirmMs -= 1000;
        }
    }
    if (!NoTrayIcon && state_.BlinkTray) BlinkTrayIcon();
}

void TfrmDrellan::AnswerConfirmDialog()
{
    TForm* modal = Application().ActiveModalForm();
    // Only the active modal form with exactly this caption is answered; another box on top of it
    // is left alone.
    if (modal && modal->Caption() == kConfirmCaption) modal->SetModalResult(IDYES);
}

void TfrmDrellan::BlinkTrayIcon()
{
    // Phase 1 means that the alternate icon is showing. The timer swaps the icons once a tick, so
    // a full blink takes about two seconds.
    if (TrayBlinkPhase == 1) {
        TrayIcon1.SetIcon(Application().Icon());
        TrayBlinkPhase = 0;
    } else {
        TrayIcon1.SetIcon(alternateIcon_.Get());
        TrayBlinkPhase = 1;
    }
}

void TfrmDrellan::NoteMessageForIdleCounters(UINT message)
{
    switch (message) {
    case WM_SHOWWINDOW:
    case WM_KEYDOWN:
    case WM_UNICHAR:
    case WM_MENUSELECT:
    case WM_MOUSEMOVE:
        IdleTicks = 0;
        PaintIdleTicks = 0;
        break;
    // Painting restarts only the paint counter. WaitReady(true) therefore waits for drawing to
    // settle as well, while WaitReady(false) takes no notice of it.
    case WM_PAINT: PaintIdleTicks = 0; break;
    default: break;
    }
}

// A run waiting in one of its boxes ends too: the boxes close as if closed without an answer.
void TfrmDrellan::StopMacro()
{
    // The stop is recorded first, so that a run waking up when its box closes already finds it.
    state_.RequestStop();
    inputBlock_.Release();
    sk.ReleaseHeldKeys();
    LoadedLibraries.ReleaseAll(state_.ActiveRuns);
    runBoxes_.CloseAll();
}

void TfrmDrellan::ShowExpressionMessage(const std::string& text)
{
    // Without an owner the box leaves the host form where it is; MessageDlgOnTop brings the form
    // forward first.
    ShowRunBox(text, TMessageKind::Custom, TMessageButtons::Ok, nullptr);
}

TModalResult TfrmDrellan::MessageDlgOnTop(const std::string& text, TMsgDlgType type, int32_t, TMsgDlgButtons buttons)
{
    // The block has to go before the box appears, since the user must be able to answer it.
    inputBlock_.Release();
    // Read before the form comes forward; later it would be the form itself, and the user's window
    // could not be given back the foreground.
    HWND previous = ::GetForegroundWindow();
    ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(Handle());
    ForceForeground(Handle());
    const int result = ShowRunBox(text, MessageKindOf(type), MessageButtonsOf(buttons), Handle());
    ForceForeground(previous);
    return static_cast<TModalResult>(result);
}

int TfrmDrellan::ShowRunBox(const std::string& text, TMessageKind kind, TMessageButtons buttons, HWND owner)
{
    TMessageDialog box(Application(), {text, kind, MessageDialogButtons(buttons), owner});
    // Registers the box for as long as it is shown, which is how StopMacro can close it. Declared
    // after the box, it is destroyed first, so the entry is gone before the window handle is.
    const TRunBoxes::TShowing showing(runBoxes_, box.Handle());
    return box.ShowModal();
}

TScriptDialogHost TfrmDrellan::ScriptDialogHost()
{
    // The two callbacks keep a pointer to this form, so the returned host must not be used after
    // the form is destroyed.
    TScriptDialogHost host;
    host.Owner = Handle();
    host.ComponentNames = {"sk", "tmrIdle", "Image2", "DDE", "lowresicons", "TrayIcon1", "ShellFileOp1"};
    host.BringToFront = [this] {
        ::SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ::SetForegroundWindow(Handle());
        ForceForeground(Handle());
    };
    host.ForceForeground = [this](HWND window) { ForceForeground(window); };
    return host;
}

std::unique_ptr<ScriptControl> TfrmDrellan::CreateScriptControl() { return CreateVBScriptControl(Handle()); }

// The leading :: is needed: inside the class the plain name finds this method, not the free
// function.
void TfrmDrellan::ForceForeground(HWND window) { ::ForceForeground(reinterpret_cast<intptr_t>(window)); }

// Without makeFile only the folder is filled in and no file is made. If the temp folder cannot be
// read, or no file can be created in it, File is the fallback name in the program's folder, and
// that file is not created here.
TTempFile TfrmDrellan::GetTempFile(bool makeFile)
{
    const std::string fallback = ProgramFolder() + "\\" + CompactStamp(Now()) + "zivr1a.tmp";
    TTempFile result;
    char folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathA(sizeof(folder), folder);
    // A value above MAX_PATH is the size the system would have needed, not the length of a text in
    // the buffer.
    if (length == 0 || length > MAX_PATH) {
        result.File = fallback;
        return result;
    }
    result.Folder = Trim(std::string_view(folder, length));
    if (!makeFile) return result;
    const std::string folderWithSeparator = result.Folder.ends_with('\\') ? result.Folder : result.Folder + "\\";
    result.File = CreateZivrFile(folderWithSeparator);
    if (result.File.empty()) result.File = fallback;
    return result;
}

std::string TfrmDrellan::ComputerName()
{
    char buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof(buffer);
    if (!::GetComputerNameA(buffer, &size)) return "ERR";
    // Unlike GetUserNameA, this call returns the size without the closing NUL, so nothing is taken
    // off.
    return std::string(buffer, size);
}

void TfrmDrellan::WaitReady(bool paint)
{
    const DWORD foregroundThread = ForegroundThread();
    // When the foreground window belongs to this very thread there is no other program to wait
    // for.
    if (foregroundThread == ::GetCurrentThreadId()) return;
    // The two threads share their input state until this object goes out of scope at the end of
    // the wait.
    TAttachedThreadInput attached(foregroundThread);
    const auto settled = [&] {
        // The counters are not reset here, so a form that has long been idle ends the wait at
        // once. Otherwise it takes ten ticks without a paint, or a stop of the current run.
        if (paint) return PaintIdleTicks >= 10 || StopRequestedForCurrentRun(state_);
        return IdleTicks >= 2;
    };
    while (!settled()) {
        // The ticks arrive as messages, so without this call the counters would stand still and
        // the loop would not end.
        ProcessMessages();
        ::Sleep(1);
    }
}

void TfrmDrellan::ChangeIcon(const std::string& file, int32_t index)
{
    TIconHandle icon = ExtractIconFromFile(file, index);
    // The application gets a copy because the next line gives the icon itself to the form; copying
    // has to come before the move.
    Application().SetIcon(CopyIconHandle(icon.Get()));
    SetIcon(std::move(icon));
}

int32_t TfrmDrellan::RunAndWait(const std::string& commandLine, int showCommand, bool waitForInput)
{
    // The stop flag stays set between runs: only a stop requested since the start counts.
    const uint64_t generationAtStart = state_.StopGeneration;
    // The first hook keeps the program responsive and the second tells when to give up. If the
    // generation was 7 at the start, a stop request that raises it to 8 ends the wait.
    const TWaitHooks hooks{[this] { ProcessMessages(); },
                           [this, generationAtStart] {
                               return state_.StopGeneration != generationAtStart || ApplicationClosing();
                           }};
    return ::RunAndWait(commandLine, showCommand, waitForInput, hooks);
}

bool TfrmDrellan::ApplicationClosing() { return Application().Terminated(); }

int TfrmDrellan::ScreenColorDepth()
{
    const TWindowDC screen;
    // Colour depth is planes times bits per pixel: 1 x 32 is 32, while a 16-colour screen with 4
    // planes of 1 bit gives 4.
    return ::GetDeviceCaps(screen.Get(), PLANES) * ::GetDeviceCaps(screen.Get(), BITSPIXEL);
}

void TfrmDrellan::ProcessMessages() { Application().ProcessMessages(); }

void TfrmDrellan::YieldTimeSlice() { ::Sleep(0); }

void TfrmDrellan::WaitMilliseconds(int64_t milliseconds)
{
    // Zero or a negative time returns without letting any message run.
    if (milliseconds <= 0) return;
    const uint64_t start = TickCount();
    // Time spent in message handlers counts towards the wait, and a slow handler can make it last
    // longer than asked. The 64-bit tick count does not wrap round after 49 days as the 32-bit one
    // does.
    while (TickCount() - start < static_cast<uint64_t>(milliseconds)) {
        if (StopRequestedForCurrentRun(state_)) return;
        ProcessMessages();
        ::Sleep(1);
    }
}

uint64_t TfrmDrellan::TickCount() { return ::GetTickCount64(); }

uint64_t TfrmDrellan::CounterMilliseconds()
{
    LARGE_INTEGER frequency{}, count{};
    if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !::QueryPerformanceCounter(&count))
        return TickCount();
    // At 10,000,000 ticks a second, a count of 25,006,000 is 2 whole seconds and a rest of
    // 5,006,000, which gives 2000 + 500 = 2500.
    const auto ticks = static_cast<uint64_t>(count.QuadPart), perSecond = static_cast<uint64_t>(frequency.QuadPart);
    // Whole seconds and the rest apart: the count times 1000 would overflow after a few weeks.
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

TDateTimeParts TfrmDrellan::Now()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, now.wDayOfWeek};
}

std::string TfrmDrellan::CurrentDirectory()
{
    std::string folder;
    ReadCurrentDirectory(folder);
    return folder;
}

// Asked before every command: one call into a buffer on the stack, a second only for a longer folder;
// the folder's storage is kept, so the same folder costs no allocation.
void TfrmDrellan::ReadCurrentDirectory(std::string& folder)
{
    char buffer[MAX_PATH];
    const DWORD length = ::GetCurrentDirectoryA(sizeof(buffer), buffer);
    // A failure returns 0 and so gives an empty folder. For a longer folder the system returns the
    // size it needs, closing NUL included.
    if (length < sizeof(buffer)) {
        folder.assign(buffer, length);
        return;
    }
    folder.resize(length);
    const DWORD written = ::GetCurrentDirectoryA(length, folder.data());
    // The second length comes without the NUL, so this also cuts off its place. If the current
    // directory became longer between the two calls, the result is empty.
    folder.resize(written < length ? written : 0);
}

std::string TfrmDrellan::TempFolder() { return GetTempFile(false).Folder; }

std::string TfrmDrellan::UserDocumentsFolder() { return GetSpecialFolderPath(CSIDL_PERSONAL); }

std::string TfrmDrellan::DesktopFolder() { return GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY); }

std::string TfrmDrellan::ProgramFolder() { return ProgramFolderPath(); }

std::string TfrmDrellan::CommandLine() { return Application().CommandLine(); }

const std::vector<std::string>& TfrmDrellan::ProcessParameters() { return Application().Parameters(); }

// The high-resolution counter moves many times a millisecond, so runs started in the same tick of
// the system clock still get seeds of their own.
int32_t TfrmDrellan::SeedRandomFromClock()
{
    LARGE_INTEGER count{};
    state_.RandSeed = ::QueryPerformanceCounter(&count) ? static_cast<uint32_t>(count.QuadPart) : ::GetTickCount();
    // The same 32 bits as a signed number: 0xFFFFFFFF is returned as -1, and SeedRandom(-1) sets
    // that very seed again.
    return static_cast<int32_t>(state_.RandSeed);
}

void TfrmDrellan::SeedRandom(int32_t seed) { state_.RandSeed = static_cast<uint32_t>(seed); }

void TfrmDrellan::ReleaseModifierKeys()
{
    inputBlock_.Release();
    sk.SendCodedKeys("\xFB\xFD\xFF");
    sk.ReleaseHeldKeys();
}

// Returns whether the screen saver was switched on before. RestoreScreenSaver switches it on
// unconditionally, so calling it after a false would change the user's setting.
bool TfrmDrellan::GuardScreenSaver()
{
    if (HWND saver = ::FindWindowA("WindowsScreenSaverClass", nullptr)) ::ShowWindow(saver, SW_MINIMIZE);
    POINT cursor{};
    // The cursor is moved away and straight back, so it ends up where it was.
    if (::GetCursorPos(&cursor)) {
        ::SetCursorPos(cursor.x - 10, cursor.y + 10);
        ::SetCursorPos(cursor.x, cursor.y);
    }
    // Starts as FALSE, so a failed query counts as switched off and nothing is changed.
    BOOL active = FALSE;
    ::SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    // The last argument 0 keeps the change out of the user's stored profile.
    if (active) ::SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    return active != FALSE;
}

void TfrmDrellan::RestoreScreenSaver() { ::SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0); }

intptr_t TfrmDrellan::ForegroundWindow() { return reinterpret_cast<intptr_t>(::GetForegroundWindow()); }

void TfrmDrellan::HideHostForm() { Hide(); }

bool TfrmDrellan::IsWindowHandle(intptr_t handle) { return WindowHandleExists(handle); }

bool TfrmDrellan::WindowTitleExists(const std::string& title, const std::string& searchMode)
{
    std::string matched;
    // A mode text that is not a number searches with mode 0. The title that matched is not passed
    // on.
    return MatchWindowTitle(WindowSearchOf(*this, WindowExclusions(), StrToIntOrZero(searchMode)), title, matched);
}

TWindowExclusions TfrmDrellan::WindowExclusions()
{
    // Built anew at each call from the current values; TDesktopEventProbe compares one result with
    // the next to notice a change.
    return {ExcludeOwnWindows, reinterpret_cast<intptr_t>(ExcludedWnd1), reinterpret_cast<intptr_t>(ExcludedWnd2)};
}
