// TStatusBar: the control made, the panels' right edges worked out from their widths and the bar's width, and the panel texts.
#include "ui/status_bar.h"

#include <algorithm>
#include <system_error>

namespace {

// The right edge of each panel when the bar is `total` pixels wide.
std::vector<int> PanelEdges(const std::vector<int>& widths, int total)
{
    int fixed = 0;
    int sharing = 0;
    for (const int width : widths) {
        if (width < 0)
            ++sharing;
        else
            fixed += width;
    }
    int rest = std::max(0, total - fixed);
    std::vector<int> edges;
    int edge = 0;
    for (const int width : widths) {
        if (width >= 0) {
            edge += width;
        } else {
            const int share = rest / sharing--;
            rest -= share;
            edge += share;
        }
        edges.push_back(edge);
    }
    return edges;
}

} // namespace

TStatusBar::TStatusBar(HWND parent)
{
    handle_ = ::CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                                nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (!handle_)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateWindowExA status bar");
    ApplyPanels();
}

void TStatusBar::SetPanels(std::vector<int> widths)
{
    widths_ = widths.empty() ? std::vector<int>{-1} : std::move(widths);
    ApplyPanels();
}

void TStatusBar::Resize()
{
    // The control places itself along its parent's bottom edge when told the parent's size changed.
    ::SendMessageA(handle_, WM_SIZE, 0, 0);
    ApplyPanels();
}

void TStatusBar::ApplyPanels()
{
    RECT client{};
    ::GetClientRect(handle_, &client);
    const std::vector<int> edges = PanelEdges(widths_, client.right - client.left);
    ::SendMessageA(handle_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void TStatusBar::SetText(int panel, const std::string& text)
{
    ::SendMessageA(handle_, SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.c_str()));
}

std::string TStatusBar::Text(int panel) const
{
    const LRESULT length = ::SendMessageA(handle_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel), 0);
    std::string text(static_cast<size_t>(LOWORD(length)) + 1, '\0');
    ::SendMessageA(handle_, SB_GETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(LOWORD(length)));
    return text;
}

int TStatusBar::Height() const
{
    RECT bounds{};
    ::GetWindowRect(handle_, &bounds);
    return bounds.bottom - bounds.top;
}
