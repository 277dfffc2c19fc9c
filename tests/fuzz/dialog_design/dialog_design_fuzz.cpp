// A dialog block the designer reads writes a block that reads back to the same text: written, read again and
// written again, the two texts are equal, with no control lost; any other text is refused with a reason.
#include <string>

#include "interpreter/dialog_design.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::string_view kEditor = "Dialog>Other\r\nEndDialog>Other\r\n";
    const TDialogDesignRead first = ReadDialogDesign(FuzzText(data, size));
    if (!first.Design) {
        FuzzCheck(!first.Error.empty(), "block refused without a reason");
        return 0;
    }
    const std::string written = WriteDialogDesign(*first.Design, kEditor);
    const TDialogDesignRead again = ReadDialogDesign(written);
    FuzzCheck(again.Design.has_value(), "written block unreadable");
    FuzzCheck(again.Design->Controls.size() == first.Design->Controls.size(), "round trip lost controls");
    FuzzCheck(WriteDialogDesign(*again.Design, kEditor) == written, "round trip changed the block");
    return 0;
}
