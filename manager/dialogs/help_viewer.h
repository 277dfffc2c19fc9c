// THelpViewer: the program folder's help file shown in the system's HTML Help viewer at a help context or a keyword; the viewer's library is loaded at the first request.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "ui/handles.h"

class THelpViewer {
public:
    // `reportMissing` is told, once, the full name of a help file that is not there.
    THelpViewer(std::string helpFile, std::function<void(const std::string& file)> reportMissing);
    // The viewer's windows are closed before its library goes.
    ~THelpViewer();
    THelpViewer(const THelpViewer&) = delete;
    THelpViewer& operator=(const THelpViewer&) = delete;

    // The viewer at the topic of `context`. False when no help file or viewer is there.
    bool ShowContext(int context);
    // The viewer's keyword index at `keyword`: Enter in the viewer's window then opens its topic.
    bool ShowKeyword(const std::string& keyword);

private:
    using THtmlHelp = HWND(WINAPI*)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
    bool Ready();

    std::string helpFile_;
    std::function<void(const std::string&)> reportMissing_;
    bool missingReported_ = false;
    TModuleHandle viewer_;
    THtmlHelp htmlHelp_ = nullptr;
};
