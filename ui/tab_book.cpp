// TTabBook: a common tab control with one page window per tab, laid over the tab control's display area.
#include "ui/tab_book.h"

// Keeps a list of page windows in step with the tabs of a tab control: the page at an index of
// pages_ belongs to the tab at the same index. The control holds the captions and the selection,
// and the book asks it for both instead of keeping copies. Adding a page, renaming one, resizing
// or changing the font lays the pages out again; a selection made by the user or by SetActivePage
// shows one page and hides the others. A page passes messages to ReflectToControl before its own
// default handling.
TTabPage::TTabPage(HWND book)
{
    TWindowCreateParams params;
    params.ClassName = "TTabSheet";
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_CONTROLPARENT;
    params.X = 0;
    params.Y = 0;
    params.Width = 0;
    params.Height = 0;
    params.Parent = book;
    CreateWindowFromParams(params);
}

// Called while the object is still a TTabPage; from a base destructor, virtual calls would no
// longer reach this class's HandleMessage.
TTabPage::~TTabPage() { DestroyOwnWindow(); }

LRESULT TTabPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectToControl(message, wParam, lParam, result)) return result;
    return TWindow::HandleMessage(message, wParam, lParam);
}

TTabBook::TTabBook(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, WC_TABCONTROLA, WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, bounds, id)
{
}

TTabBook::~TTabBook()
{
    // The pages go first, while the tab control they sit on is still there.
    pages_.clear();
    DestroyControl();
}

TTabPage& TTabBook::AddPage(const std::string& caption)
{
    // The page is stored before its tab is inserted, so the new tab's index is pages_.size() - 1.
    pages_.push_back(std::make_unique<TTabPage>(Handle()));
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    // pszText is not const, so the caption is copied into a buffer that outlives the call.
    std::string text = caption;
    item.pszText = text.data();
    Send(TCM_INSERTITEMA, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
    LayOutPages();
    ShowActivePage();
    return *pages_.back();
}

int TTabBook::IndexOf(const TTabPage& page) const
{
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == &page) return static_cast<int>(i);
    return -1;
}

std::string TTabBook::PageCaption(int index) const
{
    char buffer[512] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    if (!Send(TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
    // The control may point pszText at its own text instead of filling the buffer, so the result
    // is read through the item.
    return item.pszText ? std::string(item.pszText) : std::string();
}

void TTabBook::SetPageCaption(int index, const std::string& caption)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    std::string text = caption;
    item.pszText = text.data();
    Send(TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    LayOutPages();
}

int TTabBook::ActivePage() const { return pages_.empty() ? -1 : static_cast<int>(Send(TCM_GETCURSEL)); }

void TTabBook::SetActivePage(int index)
{
    if (index < 0 || index >= PageCount()) return;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be switched here rather than in
    // Reflected.
    Send(TCM_SETCURSEL, static_cast<WPARAM>(index));
    ShowActivePage();
}

void TTabBook::LayOutPages()
{
    RECT display{};
    ::GetClientRect(Handle(), &display);
    // FALSE asks for the reverse of a window rectangle: the client area goes in and the part left
    // beside the tabs comes out.
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (const auto& page : pages_)
        ::MoveWindow(page->Handle(), display.left, display.top, display.right - display.left,
                     display.bottom - display.top, TRUE);
}

void TTabBook::ShowActivePage()
{
    // With no tab selected this is -1, which matches no index, and every page is hidden.
    const int active = ActivePage();
    for (size_t i = 0; i < pages_.size(); ++i)
        ::ShowWindow(pages_[i]->Handle(), static_cast<int>(i) == active ? SW_SHOWNA : SW_HIDE);
}

bool TTabBook::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) {
        ShowActivePage();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

LRESULT TTabBook::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control takes the new size or font first; LayOutPages would otherwise measure the old
    // display area.
    const LRESULT result = TControlWindow::ControlMessage(message, wParam, lParam);
    if (message == WM_SIZE) LayOutPages();
    if (message == WM_SETFONT) LayOutPages();
    return result;
}
