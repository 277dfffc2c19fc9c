// The window list's lines and its walks: the owner of a child's text, the child texts of one window, and the visible titles.
#include "commands/window_list.h"

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace {

// Titles must match exactly, letter case included. A choice by handle reads no text at all.
bool ChosenOwner(TWindowSource& desktop, int32_t window, const TOwnerChoice& choice)
{
    if (choice.ByHandle) return window == choice.Handle;
    // A window without a title is chosen by its handle only.
    return !choice.Title.empty() && desktop.Text(window) == choice.Title;
}

} // namespace

TListedDesktop::TListedDesktop(const std::vector<TListedWindow>& windows) : windows_(windows)
{
    // Should a handle be listed twice, the first position is kept, and lookups answer with that
    // entry.
    for (size_t index = 0; index < windows_.size(); ++index) positions_.emplace(windows_[index].Handle, index);
}

std::vector<int32_t> TListedDesktop::TopLevelWindows()
{
    std::vector<int32_t> handles;
    for (const TListedWindow& window : windows_)
        if (window.TopLevel) handles.push_back(window.Handle);
    return handles;
}

// Relies on the list's order: a top-level window is followed by its children up to the next
// top-level entry. For P1, c1, c2, P2, c3, asking for P1 gives c1 and c2. An unknown handle gives
// an empty list.
std::vector<int32_t> TListedDesktop::Descendants(int32_t topLevel)
{
    std::vector<int32_t> handles;
    const auto found = positions_.find(topLevel);
    if (found == positions_.end()) return handles;
    for (size_t index = found->second + 1; index < windows_.size() && !windows_[index].TopLevel; ++index)
        handles.push_back(windows_[index].Handle);
    return handles;
}

const TListedWindow& TListedDesktop::Find(int32_t handle) const
{
    // Static, so the reference returned for an unknown handle stays valid after the call.
    static const TListedWindow kNone;
    const auto found = positions_.find(handle);
    return found == positions_.end() ? kNone : windows_[found->second];
}

// A child 42 of class Edit with the text Hi gives CHILD:42 - Edit "Hi"; a window without text
// gives an empty line.
std::string WindowListLine(const TListedWindow& window)
{
    if (window.Text.empty()) return {};
    return std::string(window.TopLevel ? "PARENT:" : "CHILD:") + IntToStr(window.Handle) + " - " + window.ClassName +
           " \"" + window.Text + "\"";
}

// The search covers the whole list line, so a class name, the digits of a handle or even "child:"
// can match, not just the window's text. The first match in walking order wins.
std::optional<TOwnerWindow> FindOwnerOfChildText(TWindowSource& desktop, std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const std::string wanted = UpperCase(text);
    for (const int32_t topLevel : desktop.TopLevelWindows()) {
        // Asked once per top-level window, so a stop takes effect only after the current window's
        // children. The caller then gets the same empty result as for a text not found.
        if (!desktop.GoOn()) break;
        for (const int32_t child : desktop.Descendants(topLevel)) {
            // The false marks the entry as a child, which gives its line the CHILD: prefix.
            TListedWindow listed{child, false, {}, desktop.Text(child)};
            // A child without text gives no line, so its class name is not needed.
            if (listed.Text.empty()) continue;
            listed.ClassName = desktop.ClassName(child);
            if (UpperCase(WindowListLine(listed)).find(wanted) != std::string::npos)
                return TOwnerWindow{topLevel, desktop.Text(topLevel)};
        }
    }
    return std::nullopt;
}

std::optional<TOwnerWindow> FindOwnerOfChildText(const std::vector<TListedWindow>& windows, std::string_view text)
{
    TListedDesktop desktop(windows);
    return FindOwnerOfChildText(desktop, text);
}

std::string CollectChildTexts(TWindowSource& desktop, const TOwnerChoice& choice)
{
    // An empty title could match no window, so the walk is spared.
    if (!choice.ByHandle && choice.Title.empty()) return {};
    std::string texts;
    for (const int32_t topLevel : desktop.TopLevelWindows()) {
        if (!desktop.GoOn()) break;
        if (!ChosenOwner(desktop, topLevel, choice)) continue;
        // Stays false when the chosen window has no child texts; the walk then goes on to a
        // further window with the same title.
        bool collected = false;
        for (const int32_t child : desktop.Descendants(topLevel)) {
            const std::string text = desktop.Text(child);
            if (text.empty()) continue;
            // The separator goes between texts only, so "a" and "b" give "a", CR LF, "b" with no
            // line end after the last.
            if (collected) texts += "\r\n";
            texts += text;
            collected = true;
        }
        // The next top-level window ends what the chosen one gave.
        if (collected) break;
    }
    return texts;
}

std::string CollectChildTexts(const std::vector<TListedWindow>& windows, const TOwnerChoice& choice)
{
    TListedDesktop desktop(windows);
    return CollectChildTexts(desktop, choice);
}

// When the walk is stopped early, the titles gathered so far are still returned.
std::vector<std::string> VisibleTitles(TWindowSource& desktop)
{
    std::vector<std::string> titles;
    for (const int32_t topLevel : desktop.TopLevelWindows()) {
        if (!desktop.GoOn()) break;
        // The visibility comes first: it costs less than a text, which a window may have to be asked for.
        if (!desktop.Visible(topLevel)) continue;
        std::string title = desktop.Text(topLevel);
        if (!title.empty()) titles.push_back(std::move(title));
    }
    return titles;
}

std::string TitleLines(const std::vector<std::string>& titles)
{
    std::string lines;
    // Here the last title gets a line end too, unlike the joined child texts; no titles give an
    // empty text.
    for (const std::string& title : titles) lines += title + "\r\n";
    return lines;
}
