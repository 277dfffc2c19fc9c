// The lines of a run with what is kept on them until they change: where labels and subroutines stand, and each line's command once parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/jump_index.h"
#include "interpreter/line_forms.h"

// What the runner does with a line, by its command code.
enum class TLineRole : uint8_t {
    Dispatched,   // handed to the dispatcher (a code that names no command included)
    Exit,         // EXI: the run ends
    DialogBlock,  // DIA: read up to its EndDialog> line
    ScriptBlock,  // VBS: read up to its VBEND line
    Flow,         // the other codes the runner carries out itself
};

// The flow commands the runner carries out itself, by their codes.
enum class TFlowCode : uint8_t { None, Goto, If, IfFamily, Else, Until, GoSub, SubroutineStart, SubroutineEnd };
TFlowCode FlowCodeOf(std::string_view code);

// A line as the runner takes it apart: the parts that depend on the line's text alone.
struct TLineCommand {
    std::string Code;                 // after the rename stage
    std::string Argument;             // the argument text, neither trimmed nor resolved
    TLineRole Role = TLineRole::Dispatched;
    TFlowCode Flow = TFlowCode::None;  // of a Flow line
    bool MarksBlockOrDialogEnd = false;  // an End line that contains "ENDIF" or "ENDDIA": never a subroutine end
    bool OpensBlockComment = false;   // the line begins a block comment that it does not close
    bool OpensCommentLines = false;   // the code begins "//": the comment lines after it are passed over
    bool Includes = false;            // Include (code INC): its file's lines take its place

    // What the line's command keeps between passes (made at its first use). Only the parse kept for a
    // line of the list has them: they view Argument, so the parse is never copied.
    TLineForms& Forms() const
    {
        if (!forms_) forms_ = std::make_unique<TLineForms>();
        return *forms_;
    }

private:
    mutable std::unique_ptr<TLineForms> forms_;
};

TLineCommand ParseLineCommand(std::string_view line);

// Whether a line closes a VBStart block: "VBEND" after leading blanks, in any letter case.
bool EndsScriptBlock(std::string_view line);

class TScriptLines {
public:
    TScriptLines() = default;
    TScriptLines(const TScriptLines&) = delete;
    TScriptLines& operator=(const TScriptLines&) = delete;

    TScriptLines& operator=(std::vector<std::string> lines);
    // Puts `replacement` in place of the line at `index` (removes it when `replacement` is empty).
    void Splice(size_t index, std::vector<std::string> replacement);
    // Frees the lines and everything kept on them.
    void Release();

    const std::vector<std::string>& Texts() const { return lines_; }
    operator const std::vector<std::string>&() const { return lines_; }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](size_t index) const { return lines_[index]; }
    const std::string& at(size_t index) const { return lines_.at(index); }

    // The first label or subroutine-start line of that name from the top, block comments passed over.
    std::optional<size_t> FindLabel(std::string_view name, bool trimLineNames);
    std::optional<size_t> FindSubroutineStart(std::string_view name, bool trimLineNames);

    // The command of the line at `index`, parsed when first asked for; valid until the lines change.
    const TLineCommand& Command(size_t index);

private:
    void Changed();

    std::vector<std::string> lines_;
    TJumpIndex jumps_;
    std::vector<std::unique_ptr<const TLineCommand>> commands_;  // parallel to lines_, filled as lines run
};
