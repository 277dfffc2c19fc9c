// The window list that FindWindowWithText and GetWindowText walk: its "PARENT:" and "CHILD:" lines, the desktop as the walks read it window by window, and the walks of the two commands and of GetWindowList.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The desktop as a walk reads it. Every read may cost a trip to the window system, so a walk asks
// only for what it looks at: the windows below a top-level window only when it walks them, a text
// or class name only when a line or a title needs it. Handles are written as scripts write them.
class TWindowSource {
public:
    virtual ~TWindowSource() = default;
    // False once the walk is to end (a stop of the run); asked before each top-level window.
    virtual bool GoOn() = 0;
    // The top-level windows in the system's order.
    virtual std::vector<int32_t> TopLevelWindows() = 0;
    // Every window below a top-level window, children at every depth, in the system's order.
    virtual std::vector<int32_t> Descendants(int32_t topLevel) = 0;
    // The window's text (empty when it has none) and class name.
    virtual std::string Text(int32_t window) = 0;
    virtual std::string ClassName(int32_t window) = 0;
    // Whether a top-level window is visible.
    virtual bool Visible(int32_t topLevel) = 0;
};

// A window list read beforehand, walked as a desktop (every window visible).
class TListedDesktop final : public TWindowSource {
public:
    explicit TListedDesktop(const std::vector<TListedWindow>& windows);

    bool GoOn() override { return true; }
    std::vector<int32_t> TopLevelWindows() override;
    std::vector<int32_t> Descendants(int32_t topLevel) override;
    std::string Text(int32_t window) override { return Find(window).Text; }
    std::string ClassName(int32_t window) override { return Find(window).ClassName; }
    bool Visible(int32_t) override { return true; }

private:
    const TListedWindow& Find(int32_t handle) const;

    const std::vector<TListedWindow>& windows_;
    std::unordered_map<int32_t, size_t> positions_;
};

// The top-level window a walk names as its result.
struct TOwnerWindow {
    int32_t Handle = 0;
    std::string Title;  // empty for a top-level window without text
};

// The owner of the first child whose line contains `text`, letter case ignored. A child's owner is
// the top-level window it lies below, even when that window has no text (and so no line). An empty
// text matches nothing. The walk ends at the first match.
std::optional<TOwnerWindow> FindOwnerOfChildText(TWindowSource& desktop, std::string_view text);
// The same over a window list read beforehand.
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
std::string CollectChildTexts(TWindowSource& desktop, const TOwnerChoice& choice);
// The same over a window list read beforehand.
std::string CollectChildTexts(const std::vector<TListedWindow>& windows, const TOwnerChoice& choice);

// The texts of the visible top-level windows that have one, in the system's order.
std::vector<std::string> VisibleTitles(TWindowSource& desktop);

// GetWindowList's result: every title followed by CR LF.
std::string TitleLines(const std::vector<std::string>& titles);
