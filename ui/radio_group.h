// TRadioGroup: a framed group with a caption and one radio button per item in a column, the selected index, and a notice of the user's choice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/control_window.h"
#include "ui/window.h"

class TRadioGroup : public TWindow {
public:
    TRadioGroup(HWND parent, int id, const RECT& bounds);
    ~TRadioGroup() override;

    std::string Text() const;
    void SetText(const std::string& caption);
    std::vector<std::string> Items() const { return items_; }
    // Makes one button per item; the selection is kept when it still names an item.
    void SetItems(const std::vector<std::string>& items);
    // -1 when none is selected.
    int ItemIndex() const { return index_; }
    // An index past the last item selects the last; a negative one selects none.
    void SetItemIndex(int index);
    void SetBounds(const RECT& bounds);
    void SetVisible(bool visible);
    bool Visible() const;
    void SetFont(const TControlFont& font);
    const TControlLook& Look() const { return look_; }
    // The radio button of an item (null past the last).
    HWND ItemButton(int index) const;

    // Called when the user selects an item.
    std::function<void()> OnClick;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeButtons();
    void LayOut();
    void ShowChecks();

    TControlLook look_;
    HWND frame_ = nullptr;  // the group box, a child destroyed with this window
    std::vector<HWND> buttons_;
    std::vector<std::string> items_;
    int index_ = -1;
};
