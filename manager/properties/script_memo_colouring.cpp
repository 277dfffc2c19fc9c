// The script memo's colouring: the tokenizer's runs written as the memo's style numbers, the colours of the token kinds, and the one call that sets both on a memo.
#include "manager/properties/script_memo_colouring.h"

#include <algorithm>

#include <windows.h>

namespace {

// Turns the tokenizer's runs into one style number per byte of a line, and gives the memo a look
// for each number. The state returned for one line must be passed in with the next, so a change
// that opens or closes a block affects the lines below.
uint8_t StyleNumber(TScriptStyle style) { return static_cast<uint8_t>(style); }

TMemoStyle Look(TScriptStyle style, COLORREF fore, bool bold = false, bool italic = false)
{
    return {StyleNumber(style), fore, RGB(0xFF, 0xFF, 0xFF), bold, italic};
}

} // namespace

int32_t TScriptLineStyler::StyleLine(std::string_view line, int32_t state, std::span<uint8_t> styles)
{
    TColouringState colouring = TColouringState::Unpacked(state);
    ColourScriptLine(line, colouring, vocabulary_, runs_);
    std::fill(styles.begin(), styles.end(), StyleNumber(TScriptStyle::Default));
    for (const TScriptRun& run : runs_) {
        // Clamped because `styles` may be shorter than the line: with 10 styles, a run at 8 of
        // length 5 fills 8 and 9, and one starting at 12 is skipped.
        const size_t end = std::min(run.Start + run.Length, styles.size());
        if (run.Start < end) std::fill(styles.begin() + run.Start, styles.begin() + end, StyleNumber(run.Style));
    }
    return colouring.Packed();
}

std::vector<TMemoStyle> ScriptMemoStyles()
{
    return {
        Look(TScriptStyle::Default, RGB(0x00, 0x00, 0x00)),
        Look(TScriptStyle::Comment, RGB(0x00, 0x80, 0x00), false, true),
        Look(TScriptStyle::String, RGB(0x80, 0x00, 0x00)),
        Look(TScriptStyle::Reserved, RGB(0x00, 0x00, 0x80), true),
        Look(TScriptStyle::VBScript, RGB(0x80, 0x00, 0x80), true),
        Look(TScriptStyle::Operator, RGB(0x80, 0x40, 0x00)),
        Look(TScriptStyle::Number, RGB(0x00, 0x80, 0x80)),
        Look(TScriptStyle::Label, RGB(0xA0, 0x00, 0x00), true),
        Look(TScriptStyle::Identifier, RGB(0x00, 0x00, 0x00)),
    };
}

void UseScriptColouring(TScriptMemo& memo)
{
    // Static because the memo gets a pointer to it; every memo set up here shares its `runs_`
    // buffer, so StyleLine calls must not overlap.
    static TScriptLineStyler styler(TScriptVocabulary::Standard());
    memo.SetStyles(ScriptMemoStyles());
    memo.SetStyler(&styler);
}
