// The message dialog's buttons: the kinds a dialog may offer, their modal results and the caption table.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "ui/modal_result.h"

// In the order a dialog shows them, left to right.
enum class TDialogButton { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

// A set of buttons; whatever the order given, a dialog shows them in the order of TDialogButton.
class TDialogButtons {
public:
    constexpr TDialogButtons(std::initializer_list<TDialogButton> buttons)
    {
        for (TDialogButton button : buttons) bits_ |= Bit(button);
    }
    constexpr bool Has(TDialogButton button) const { return (bits_ & Bit(button)) != 0; }

private:
    static constexpr unsigned Bit(TDialogButton button) { return 1u << static_cast<unsigned>(button); }
    unsigned bits_ = 0;
};

inline constexpr std::size_t kButtonCaptionCount = 11;

// The texts of the buttons, indexed by ModalResultToCaptionIndex, and of the "don't show again" box.
struct TDialogCaptions {
    std::array<std::string, kButtonCaptionCount> Buttons;
    std::string DontShowAgain;
};

// The result a button ends its dialog with; mrNone for Help, which ends nothing.
int ModalResultOf(TDialogButton button);
// 0 Yes, 1 No, 2 OK, 3 Cancel, 4 Abort, 5 Retry, 6 Ignore, 7 All, 8 No to All, 9 Yes to All; 10 for any other (Help).
std::size_t ModalResultToCaptionIndex(int modalResult);

// The captions, loaded once on first use.
const TDialogCaptions& DialogCaptions();
// The caption of the button of `modalResult` ("&Help" for any result without a button of its own).
const std::string& ButtonCaption(int modalResult);
