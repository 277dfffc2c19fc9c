// THelpViewer: the help file looked for at each request, hhctrl.ocx loaded once, and HtmlHelpA asked for a context or a keyword.
#include "manager/dialogs/help_viewer.h"

#include <utility>

#include <htmlhelp.h>

THelpViewer::THelpViewer(std::string helpFile, std::function<void(const std::string& file)> reportMissing)
    : helpFile_(std::move(helpFile)), reportMissing_(std::move(reportMissing))
{
}

THelpViewer::~THelpViewer()
{
    if (htmlHelp_) htmlHelp_(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

bool THelpViewer::Ready()
{
    if (::GetFileAttributesA(helpFile_.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!missingReported_ && reportMissing_) reportMissing_(helpFile_);
        missingReported_ = true;
        return false;
    }
    if (!htmlHelp_) {
        if (!viewer_) viewer_.Reset(::LoadLibraryA("hhctrl.ocx"));
        if (viewer_) htmlHelp_ = reinterpret_cast<THtmlHelp>(::GetProcAddress(viewer_.Get(), "HtmlHelpA"));
    }
    return htmlHelp_ != nullptr;
}

bool THelpViewer::ShowContext(int context)
{
    if (!Ready()) return false;
    return htmlHelp_(nullptr, helpFile_.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context)) != nullptr;
}

bool THelpViewer::ShowKeyword(const std::string& keyword)
{
    if (!Ready()) return false;
    // The index at the keyword; the Enter the caller posts to the viewer's window opens its topic.
    return htmlHelp_(nullptr, helpFile_.c_str(), HH_DISPLAY_INDEX, reinterpret_cast<DWORD_PTR>(keyword.c_str())) !=
           nullptr;
}
