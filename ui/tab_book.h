// TTabBook and TTabPage: a tab control whose pages are child windows holding controls, the active page shown and the others hidden.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control_window.h"
#include "ui/window.h"

// One page: a child window of its tab book that holds controls and hands their notifications back to them.
class TTabPage : public TWindow {
public:
    explicit TTabPage(HWND book);
    ~TTabPage() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TTabBook : public TControlWindow {
public:
    TTabBook(HWND parent, int id, const RECT& bounds);
    ~TTabBook() override;

    // A new last page with this caption (not made active).
    TTabPage& AddPage(const std::string& caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabPage& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
    // The index of `page`; -1 when it is not one of this book's.
    int IndexOf(const TTabPage& page) const;
    std::string PageCaption(int index) const;
    void SetPageCaption(int index, const std::string& caption);
    // -1 when the book has no page.
    int ActivePage() const;
    // An index outside the pages changes nothing.
    void SetActivePage(int index);

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOutPages();
    void ShowActivePage();

    std::vector<std::unique_ptr<TTabPage>> pages_;
};
