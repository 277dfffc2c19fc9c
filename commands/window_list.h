// The window list that FindWindowWithText and GetWindowText walk: its "PARENT:" and "CHILD:" lines, built from plain records of the desktop's windows, and the two walks over them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One window of the desktop as the list reads it, in the system's order: a top-level window, then
// every window below it (at any depth), then the next top-level window.
struct TListedWindow {
    int32_t Handle = 0;  // as scripts write it
    bool TopLevel = false;
    std::string ClassName;
    std::string Text;
};

// "PARENT:" (a top-level window) or "CHILD:", the handle in decimal, " - ", the class name, a blank
// and the text in double quotes; empty for a window without text, which gives no line.
std::string WindowListLine(const TListedWindow& window);

// The top-level window a walk names as its result.
struct TOwnerWindow {
    int32_t Handle = 0;
    std::string Title;  // empty for a top-level window without text
};

// The owner of the first child whose line contains `text`, letter case ignored. A child's owner is
// the top-level window it lies below, even when that window has no text (and so no line). An empty
// text matches nothing.
std::optional<TOwnerWindow> FindOwnerOfChildText(const std::vector<TListedWindow>& windows, std::string_view text);

// Which top-level window's children GetWindowText collects: the one whose title equals `Title`
// (letter case counts; an empty title names none), or under `ByHandle` the one whose handle is `Handle`.
struct TOwnerChoice {
    bool ByHandle = false;
    int32_t Handle = 0;
    std::string Title;
};

// The texts of the children of the first chosen top-level window that has any, joined with CR LF;
// the owner's own title is not among them. Empty when no chosen window has a child with text.
std::string CollectChildTexts(const std::vector<TListedWindow>& windows, const TOwnerChoice& choice);

// GetWindowList's result: every title followed by CR LF.
std::string TitleLines(const std::vector<std::string>& titles);
