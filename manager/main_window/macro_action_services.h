// TMacroActionServices: what the main window's macro actions ask of the system: boxes placed on the window, files, the library's save, hot keys, settings, programs and addresses started, the desktop shortcut, the scheduler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "manager/library/secret_text.h"

// A point on the screen, in pixels.
struct TScreenPoint {
    int32_t X = 0;
    int32_t Y = 0;

    bool operator==(const TScreenPoint&) const = default;
};

// A window's place and size on the screen.
struct TWindowBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A whole file read: its bytes, or why it could not be read.
struct TFileRead {
    std::optional<TWipedBytes> Bytes;
    std::string Reason;  // the system's text, when there are no bytes
};

class TMacroActionServices {
public:
    virtual ~TMacroActionServices() = default;

    // ---- Boxes. A box given a point has its top left corner there; one without shows where boxes
    // of its kind show.
    virtual TWindowBounds MainWindowBounds() = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text, TScreenPoint at) = 0;
    virtual void Inform(const std::string& text, std::optional<TScreenPoint> at = std::nullopt) = 0;
    virtual void Warn(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // A box with the text and OK alone: no icon, the program's title.
    virtual void PlainBox(const std::string& text) = 0;

    // ---- Files.
    virtual bool FileExists(const std::string& path) = 0;
    // Renames or moves a file, never over another; a change of letter case alone is a rename too.
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    // Moves the file to the recycle bin; where that fails and the file is still there, deletes it.
    virtual void DeleteToRecycleBin(const std::string& path) = 0;
    virtual TFileRead ReadFile(const std::string& path) = 0;

    // ---- The library and the program.
    // Writes the macro table to its file; false when it could not.
    virtual bool SaveTable() = 0;
    virtual void UnregisterHotKeys() = 0;
    // Builds the hot keys again from the macro table and registers them.
    virtual void RegisterHotKeys() = 0;
    // A setting's text, its default when none is stored.
    virtual std::string Setting(const std::string& name) = 0;
    // The first part of the key of enciphered scripts, as the interpreter holds it.
    virtual std::string ScriptKeyPrefix() = 0;
    // The scheduler's timer on or off.
    virtual void SetSchedulerRunning(bool running) = 0;

    // ---- Programs and places.
    // Opens `file` as the shell opens it, with the parameters, in the working folder (empty: the
    // current one), its window shown normally. Nothing for an empty file.
    virtual void ExecFile(const std::string& file, const std::string& parameters, const std::string& folder) = 0;
    // Starts the command line with a normal window; false when no process started.
    virtual bool StartCommandLine(const std::string& commandLine) = 0;
    virtual void OpenAddress(const std::string& url) = 0;
    // Saves "<macro name>.lnk" on the user's desktop, replacing one of that name: a shortcut that runs
    // the macro with this program. False when there is no desktop folder or the save failed.
    virtual bool SaveDesktopShortcut(const std::string& macroName) = 0;
};
