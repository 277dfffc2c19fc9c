// Window search by title in the WF_TYPE modes (exact, or a trailing "*" for a substring in any letter case), and bringing a window to the front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class InterpreterHost;
struct TRunContext;

// Windows left out of the enumerations while `Active` (the editor and the properties window of a
// debug run), together with their descendants.
struct TWindowExclusions {
    bool Active = false;
    intptr_t First = 0;
    intptr_t Second = 0;

    bool operator==(const TWindowExclusions&) const = default;
};

// Everything one search works with, taken when it starts and handed to its enumeration callbacks.
// Mode: 0 top-level windows; 1 top-level windows and their descendants; 2 the same, visible ones
// only; 3 and above visible descendants only (the exact test still finds visible top-level windows).
struct TWindowSearch {
    int32_t Mode = 0;
    TWindowExclusions Exclusions;
    // While one of its runs goes on, a stop request ends the enumerations early; its message queue
    // runs now and then while the collected titles are compared. May be null.
    InterpreterHost* Host = nullptr;
};

// A search in `mode` with these exclusions, letting `host`'s messages run.
TWindowSearch WindowSearchOf(InterpreterHost& host, const TWindowExclusions& exclusions, int32_t mode);
// The search a command of the run makes: the mode read from WF_TYPE, the exclusions of the run's
// desktop (none for a host without one).
TWindowSearch WindowSearchFor(TRunContext& ctx);

// Whether a window with this title exists. Without a trailing "*" the title is tested exactly
// (letter case aside) against the top-level windows; with it, the text before the "*" is tested
// that way first and then looked for in the titles of the windows the mode lets take part. On
// success `matchedTitle` receives the title found; otherwise it is left unchanged.
bool MatchWindowTitle(const TWindowSearch& search, const std::string& title, std::string& matchedTitle);

// The first window, in enumeration order, taking part in the mode whose title equals `exactTitle`
// (letter case included); 0 when there is none.
intptr_t FindWindowHandle(const TWindowSearch& search, const std::string& exactTitle);

// Both steps as the commands take them: the window the title names, or 0 when none is present.
// A title that matched but that the enumeration does not give (changed meanwhile, or found by the
// exact test only) falls back to the top-level window of exactly the matched title, visible in
// modes 2 and above. `matchedTitle`, when given, receives the title matched.
intptr_t FindNamedWindow(const TWindowSearch& search, const std::string& title, std::string* matchedTitle = nullptr);

// One window of a window snapshot, with what the search modes ask of it.
struct TSearchSnapshotWindow {
    intptr_t Handle = 0;
    std::string Title;
    bool TopLevel = false;
    bool Visible = false;  // read only for a snapshot taken for mode 2 or above
    bool LeftOut = false;  // an excluded top-level window: the exact test alone finds it
};
using TSearchSnapshot = std::vector<TSearchSnapshotWindow>;

// The titled windows of one enumeration, in its order, enough to answer FindNamedWindowIn in every
// mode up to the search's mode: so that several searches cost one walk over the desktop.
TSearchSnapshot TakeSearchSnapshot(const TWindowSearch& search);
// FindNamedWindow answered from a snapshot taken for `mode` or a higher one.
intptr_t FindNamedWindowIn(const TSearchSnapshot& windows, int32_t mode, const std::string& title,
                           std::string* matchedTitle = nullptr);

// Restores a minimised window; otherwise brings it to the top and makes it the foreground window
// (attached to the input of the foreground window's thread, so the system allows it). For a child
// window this is done to its top-level window. A handle that is no window is ignored.
void ForceForeground(intptr_t window);

// The window's class name, read up to 255 characters (empty for a handle that is no window).
std::string WindowClassName(intptr_t window);

// Whether the handle names a window.
bool WindowHandleExists(intptr_t window);
// A handle as scripts write it (decimal, 32 bits as the system keeps it), and back.
std::string WindowHandleText(intptr_t window);
intptr_t WindowHandleFromNumber(int32_t number);
