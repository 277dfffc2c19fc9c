// The image capture tool's entry: TfrmCapture shown modally for an owner window, with what it needs from the program.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

class TApplication;
class TSettingsStore;

struct TCaptureToolContext {
    TApplication& Application;
    // Where IMGCAPKEY, the tool's hot key, is kept.
    TSettingsStore& Settings;
    // The folder Save As offers until the user has saved a capture elsewhere.
    std::string DataFolder;
    // Told true when the tool opens and false when it has closed (the main window keeps itself at the
    // bottom while it is open); unset: nobody is told.
    std::function<void(bool open)> OpenChanged;
};

// Creates the tool owned by `owner`, shows it modally until the user closes it, and releases it.
void ShowCaptureTool(const TCaptureToolContext& context, HWND owner);
