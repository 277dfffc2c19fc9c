// The message dialog's buttons: modal results, caption indexes and the one table of captions.
#include "manager/dialogs/dialog_buttons.h"

#include "interpreter/translation.h"

namespace {

// By caption index: the modal result of each button but Help.
constexpr std::array<int, kButtonCaptionCount - 1> kResultsByIndex = {
    mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll,
};
constexpr std::size_t kHelpIndex = kButtonCaptionCount - 1;

TDialogCaptions LoadDialogCaptions()
{
    return {
        {Tr("&Yes"), Tr("&No"), Tr("OK"), Tr("Cancel"), Tr("&Abort"), Tr("&Retry"), Tr("&Ignore"), Tr("&All"),
         Tr("N&o to All"), Tr("Yes to &All"), Tr("&Help")},
        Tr("Don't show this dialog again"),
    };
}

} // namespace

int ModalResultOf(TDialogButton button)
{
    const auto index = static_cast<std::size_t>(button);
    return index < kResultsByIndex.size() ? kResultsByIndex[index] : mrNone;
}

std::size_t ModalResultToCaptionIndex(int modalResult)
{
    for (std::size_t index = 0; index < kResultsByIndex.size(); ++index)
        if (kResultsByIndex[index] == modalResult) return index;
    return kHelpIndex;
}

const TDialogCaptions& DialogCaptions()
{
    static const TDialogCaptions captions = LoadDialogCaptions();
    return captions;
}

const std::string& ButtonCaption(int modalResult) { return DialogCaptions().Buttons[ModalResultToCaptionIndex(modalResult)]; }
