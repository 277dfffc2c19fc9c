// TfrmAbout: the program's About box: picture, name, version, the systems it runs on, the maker's home page as a link, OK and Help.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/dialogs/help_topics.h"
#include "manager/settings/program_version.h"

class TApplication;

inline constexpr char kAboutFormClass[] = "TfrmAbout";
inline constexpr int kAboutHelpTopic = HelpContext::MainWindow;

// Control ids of TfrmAbout, for the programs and tests that drive it.
namespace AboutFormIds {
inline constexpr int grpAbout = 101;
inline constexpr int imgProgram = 102;
inline constexpr int lblTitle = 103;
inline constexpr int lblVersion = 104;
inline constexpr int lblSystems = 105;
inline constexpr int lblMS = 106;
inline constexpr int lblCopyright = 107;
inline constexpr int lblPurpose = 108;
inline constexpr int Label6 = 109;
inline constexpr int btnAgree = IDOK;
inline constexpr int btnHelp = 110;
} // namespace AboutFormIds

// Opens `url` the way the user's system opens it (ShellExecute "open").
void OpenWithShell(const std::string& url);

struct TAboutOptions {
    // The maker's home page as the link shows it.
    std::string HomePage;
    // Opens the home page when the link is clicked (the caller knows the address with its referral
    // text); none: the link does nothing.
    std::function<void()> OpenHomePage;
    // Shows a help topic; none: Help does nothing.
    std::function<void(int topic)> ShowHelp;
};

// Shows TfrmAbout modally, placed on `owner` by the placement rule. `aboutShowing` is set while it is
// up and cleared when it closes; while it is set, another call returns at once.
void ShowAbout(TApplication& application, HWND owner, HWND mainWindow, bool& aboutShowing,
               const TAboutOptions& options = {});
