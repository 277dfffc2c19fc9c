// A form text the designer reads writes a form text that reads back to the same text; any other text is refused
// with a reason. Pasted onto a design surface, the controls keep the dialog block whole: the block written
// reads back with every control.
#include <string>

#include "authoring/designer/design_clipboard.h"
#include "authoring/designer/form_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    const TFormTextRead first = ReadFormText(text);
    if (!first.Error.empty()) {
        FuzzCheck(first.Controls.empty(), "controls beside an error");
        return 0;
    }
    const std::string written = WriteFormText(first.Controls);
    const TFormTextRead again = ReadFormText(written);
    FuzzCheck(again.Error.empty(), "written form text unreadable");
    FuzzCheck(again.Controls.size() == first.Controls.size() && again.Skipped == 0, "round trip lost controls");
    FuzzCheck(WriteFormText(again.Controls) == written, "round trip changed the form text");

    TDesignSurface surface;
    const TPasteResult pasted = PasteFormText(surface, text);
    FuzzCheck(pasted.Error.empty(), "a readable text not pasted");
    const TDialogDesignRead block = ReadDialogDesign(WriteDialogDesign(surface.Design(), {}));
    FuzzCheck(block.Design.has_value(), "the pasted design's block unreadable");
    FuzzCheck(block.Design->Controls.size() == surface.Design().Controls.size(), "the block lost pasted controls");
    return 0;
}
