// The window list's lines and its walks: the owner of a child's text, and the child texts of one window.
#include "commands/window_list.h"

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"

namespace {

bool ChosenOwner(const TListedWindow& window, const TOwnerChoice& choice)
{
    if (choice.ByHandle) return window.Handle == choice.Handle;
    // A window without a title is chosen by its handle only.
    return !window.Text.empty() && window.Text == choice.Title;
}

} // namespace

std::string WindowListLine(const TListedWindow& window)
{
    if (window.Text.empty()) return {};
    return std::string(window.TopLevel ? "PARENT:" : "CHILD:") + IntToStr(window.Handle) + " - " + window.ClassName +
           " \"" + window.Text + "\"";
}

std::optional<TOwnerWindow> FindOwnerOfChildText(const std::vector<TListedWindow>& windows, std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const std::string wanted = UpperCase(text);
    TOwnerWindow owner;
    for (const TListedWindow& window : windows) {
        if (window.TopLevel) {
            owner = {window.Handle, window.Text};
            continue;
        }
        const std::string line = WindowListLine(window);
        if (!line.empty() && UpperCase(line).find(wanted) != std::string::npos) return owner;
    }
    return std::nullopt;
}

std::string CollectChildTexts(const std::vector<TListedWindow>& windows, const TOwnerChoice& choice)
{
    std::string texts;
    bool collected = false;
    bool chosen = false;
    for (const TListedWindow& window : windows) {
        if (window.TopLevel) {
            // The next top-level window ends what the chosen one gave.
            if (collected) break;
            chosen = ChosenOwner(window, choice);
            continue;
        }
        if (!chosen || window.Text.empty()) continue;
        if (collected) texts += "\r\n";
        texts += window.Text;
        collected = true;
    }
    return texts;
}

std::string TitleLines(const std::vector<std::string>& titles)
{
    std::string lines;
    for (const std::string& title : titles) lines += title + "\r\n";
    return lines;
}
