// TRunBoxes: the modal boxes a run shows and waits on (its questions and error boxes, the modal message window, the input box), so that a stop request closes them and the run ends.
#pragma once

#include <vector>

#include <windows.h>

class TRunBoxes {
public:
    // The box `window` counts as open from here until the scope ends.
    class TShowing {
    public:
        TShowing(TRunBoxes& boxes, HWND window);
        ~TShowing();
        TShowing(const TShowing&) = delete;
        TShowing& operator=(const TShowing&) = delete;

    private:
        TRunBoxes& boxes_;
        HWND window_;
    };

    // Closes every open box as its close box does (the box answers as closed without an answer); the
    // loop that shows it ends once the message being handled returns.
    void CloseAll() const;
    bool Empty() const { return open_.empty(); }

private:
    std::vector<HWND> open_;
};
