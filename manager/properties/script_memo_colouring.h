// The script language's colouring in a script memo: the memo's line styler over the tokenizer, and the look of each kind of token.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "manager/properties/script_colouring.h"
#include "ui/script_memo.h"

// Colours a memo's lines with the script tokenizer; the memo keeps each line's outgoing state.
class TScriptLineStyler final : public TLineStyler {
public:
    explicit TScriptLineStyler(const TScriptVocabulary& vocabulary) : vocabulary_(vocabulary) {}

    int32_t StyleLine(std::string_view line, int32_t state, std::span<uint8_t> styles) override;

private:
    const TScriptVocabulary& vocabulary_;
    std::vector<TScriptRun> runs_;  // reused from line to line
};

// How each kind of token draws, by its style number.
std::vector<TMemoStyle> ScriptMemoStyles();

// The memo coloured as a script, with the standard vocabulary (the properties dialog's memo and the
// editor's). One styler serves every memo of the program's window thread.
void UseScriptColouring(TScriptMemo& memo);
