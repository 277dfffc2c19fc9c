// The running program's hand-offs: Create Exe's compiler, the capture tool, the options dialog, the import into the current group, the properties dialog's debugger and debug runs, and the recorder's host, each over the program's parts.
#include "manager/program/program_wiring.h"

#include "manager/capture/capture_tool.h"
#include "manager/compile/dialog_compiler.h"
#include "manager/import/import_command.h"
#include "manager/library/macro_library.h"
#include "manager/main_window/main_form.h"
#include "manager/main_window/main_window_commands.h"
#include "manager/options/options_command.h"
#include "manager/program/debugger_services.h"
#include "manager/program/program_recorder.h"
#include "manager/program/window_presence.h"
#include "manager/properties/macro_form.h"
#include "ui/module_path.h"

// Both callbacks ask for the main window's handle at each use instead of keeping one, so a handle
// made anew later is followed. They hold this object, which the deleted copy operations keep in
// one place.
TProgramHandOffs::TProgramHandOffs(TProgramHandOffParts parts)
    : parts_(parts),
      compiler_(std::make_unique<TDialogScriptCompiler>(parts.Program.Application(), parts.Program.HostForm(),
                                                        [this] { return MainWindow(); },
                                                        [this] { return MainWindow(); }))
{
}

// Defined here because the header only declares TScriptCompiler, and unique_ptr needs the full
// type to delete it.
TProgramHandOffs::~TProgramHandOffs() = default;

HWND TProgramHandOffs::MainWindow() const { return parts_.MainForm.Handle(); }

// The same compiler at every call; the reference lasts as long as this object.
TScriptCompiler& TProgramHandOffs::Compiler() { return *compiler_; }

// The callbacks put in the context keep references to this object, the host form and runHost, so
// all three must outlive the context's use.
void TProgramHandOffs::FillMacroForm(TMacroFormContext& context, TRunHost& runHost)
{
    TfrmDrellan& host = parts_.Program.HostForm();
    context.Debugger = HostDebuggerServices(host, parts_.Program.Settings());
    // The local reference host is captured by reference, which binds to the form itself, so the
    // callback stays good after this method has returned.
    context.RunDebug = [&host, &runHost](TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2,
                                         std::string_view password) {
        RunDebugMacro(host, runHost, arguments, excluded1, excluded2, password);
    };
    context.OpenCaptureTool = [this](HWND owner) { OpenCaptureTool(owner); };
    context.CreateExe = [this](HWND owner, std::string_view text, const std::string& scriptFolder) {
        // A compiler made for one call, because compiler_ is tied to the main window while this
        // one must answer to the window that asked. The owner is captured by value; only the
        // second callback still gives the main window.
        TDialogScriptCompiler compiler(parts_.Program.Application(), parts_.Program.HostForm(), [owner] { return owner; },
                                       [this] { return MainWindow(); });
        // Without an available compiler nothing is compiled, and the caller gets no result either
        // way.
        if (compiler.CompilerAvailable()) compiler.CompileText(text, scriptFolder, {});
    };
}

void TProgramHandOffs::OpenCaptureTool(HWND owner)
{
    // The presence is told through the callback when the tool opens or closes. The callback goes
    // through this object, which must therefore outlive the tool.
    ShowCaptureTool({parts_.Program.Application(), parts_.Program.Settings(), parts_.Library.DataFolder().Path,
                     [this](bool open) { parts_.Presence.SetCaptureToolOpen(open); }},
                    owner);
}

void TProgramHandOffs::ShowOptions(TOptionsProgram& program, TMainWindowCommands& mainWindow)
{
    TTavrixMainForm& mainForm = parts_.MainForm;
    // The folders and the window handle are read afresh each time the dialog is asked for. The two
    // Follow callbacks act on the live windows directly: one sets a flag of the main form, the
    // other resizes the main window's buttons.
    TOptionsContext context{
        .Application = parts_.Program.Application(),
        .Settings = parts_.Program.Settings(),
        .MainWindow = MainWindow(),
        .ProgramFolder = ProgramFolderPath(),
        .DataFolder = parts_.Library.DataFolder().Path,
        .Follow = {.CloseButtonMinimizes = [&mainForm](bool on) { mainForm.CloseMinimises = on; },
                   .LargeButtons = [&mainWindow](bool large) { mainWindow.Window().SetLargeButtons(large); }},
        .Program = program,
    };
    ::ShowOptions(context);
}

void TProgramHandOffs::ImportMacros(TMacroGroups& groups, TMainWindowCommands& mainWindow)
{
    // Copied once, so that the group, its target folder and the later refresh all mean the same
    // group even if the selection moves meanwhile.
    const std::string currentGroup = groups.CurrentGroup();
    // The save callback built on this reports true only when saving is allowed and succeeds; when
    // it is not allowed, no save is tried and the answer is false.
    TMacroLibrary& library = parts_.Library;
    ::ImportMacros({
        .Application = parts_.Program.Application(),
        .MainWindow = MainWindow(),
        .Table = library.Table(),
        .CurrentGroup = currentGroup,
        .TargetFolder = groups.GroupFolder(currentGroup),
        .StartFolder = ProgramFolderPath(),
        .SaveTable = [&library] { return library.MaySave() && library.SaveTable().Succeeded(); },
        .RefreshList = [&mainWindow, currentGroup] { mainWindow.List().RefreshMacroList(currentGroup); },
    });
}

std::unique_ptr<TProgramRecorder> TProgramHandOffs::MakeRecorder(TMainWindowCommands& mainWindow, TRunHotKeys& hotKeys,
                                                                 std::function<bool()> runUnderWay,
                                                                 std::function<void()> showRunningStatus)
{
    // The empty Source makes the recorder's constructor create the system's own. Both callbacks
    // are later called without a test for empty, so the caller must pass real ones. The result
    // refers to the program's parts, mainWindow and hotKeys but not to this object, and must be
    // destroyed before them. A new part goes in at its place in the struct, as designated
    // initialisers must follow the order of declaration.
    return std::make_unique<TProgramRecorder>(TProgramRecorderParts{
        .Application = parts_.Program.Application(),
        .Settings = parts_.Program.Settings(),
        .HostForm = parts_.Program.HostForm(),
        .MainForm = parts_.MainForm,
        .MainWindow = mainWindow,
        .Library = parts_.Library,
        .Presence = parts_.Presence,
        .TrayMenus = parts_.TrayMenus,
        .HotKeys = hotKeys,
        .Disk = parts_.Disk,
        .RunUnderWay = std::move(runUnderWay),
        .ShowRunningStatus = std::move(showRunningStatus),
        .Source = {},
    });
}
