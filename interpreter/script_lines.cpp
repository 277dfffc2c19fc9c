// The lines of a run with what is kept on them until they change: where labels and subroutines stand, and each line's command once parsed.
#include "interpreter/script_lines.h"

#include <iterator>
#include <utility>

#include "interpreter/command_names.h"
#include "interpreter/line_shapes.h"
#include "interpreter/script_text.h"

namespace {

// Holds a run's lines and works out what the runner asks about them only when it asks. Command()
// parses a line at its first request and hands out the kept parse afterwards, while label and
// subroutine searches go through the jump index over the same lines. Assignment, Splice and
// Release each end in Changed(), which drops both, so neither answers for lines that have since
// moved.
TLineRole RoleOf(std::string_view code)
{
    // These three codes are tested before IsRunnerCode, so they keep a role of their own even if
    // it accepts them too.
    if (code == "EXI") return TLineRole::Exit;
    if (code == "DIA") return TLineRole::DialogBlock;
    if (code == "VBS") return TLineRole::ScriptBlock;
    if (IsRunnerCode(code)) return TLineRole::Flow;
    return TLineRole::Dispatched;
}

} // namespace

TFlowCode FlowCodeOf(std::string_view code)
{
    if (code == "GOT") return TFlowCode::Goto;
    if (code == "IF>") return TFlowCode::If;
    if (code == "IFW" || code == "IFE" || code == "IFD" || code == "IFC") return TFlowCode::IfFamily;
    if (code == "ELS") return TFlowCode::Else;
    if (code == "UNT") return TFlowCode::Until;
    if (code == "GOS") return TFlowCode::GoSub;
    if (code == "SRT") return TFlowCode::SubroutineStart;
    if (code == "END") return TFlowCode::SubroutineEnd;
    return TFlowCode::None;
}

TLineCommand ParseLineCommand(std::string_view line)
{
    TLineCommand command;
    const std::string code = CommandCode(line);
    command.Code = RenameCommandCode(code, TrimLeftView(line));
    command.Argument = ArgumentText(line);
    command.Role = RoleOf(command.Code);
    command.Flow = FlowCodeOf(command.Code);
    // Flow stays SubroutineEnd for such a line, so whoever acts on Flow has to look at this flag
    // as well.
    command.MarksBlockOrDialogEnd = command.Flow == TFlowCode::SubroutineEnd && IsBlockOrDialogEndMarker(line);
    command.OpensBlockComment = OpensBlockComment(line);
    // Tested on the code before renaming, as is Includes below; Role and Flow follow the renamed
    // one.
    command.OpensCommentLines = code.starts_with("//");
    command.Includes = code == "INC";
    return command;
}

bool EndsScriptBlock(std::string_view line) { return SameText(TrimLeftView(line), "VBEND"); }

TScriptLines& TScriptLines::operator=(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    Changed();
    return *this;
}

void TScriptLines::Splice(size_t index, std::vector<std::string> replacement)
{
    // `index` must be below size(): nothing here checks it, and both branches use the iterator at
    // once.
    const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(index);
    if (replacement.empty()) {
        lines_.erase(at);
    } else {
        *at = std::move(replacement.front());
        // The first new line has overwritten the old one, so only the others are inserted: three
        // lines in place of one make the list two longer.
        lines_.insert(std::next(at), std::make_move_iterator(replacement.begin() + 1),
                      std::make_move_iterator(replacement.end()));
    }
    Changed();
}

void TScriptLines::Release()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<std::string>().swap(lines_);
    Changed();
}

std::optional<size_t> TScriptLines::FindLabel(std::string_view name, bool trimLineNames)
{
    return jumps_.Label(lines_, name, trimLineNames);
}

std::optional<size_t> TScriptLines::FindSubroutineStart(std::string_view name, bool trimLineNames)
{
    return jumps_.SubroutineStart(lines_, name, trimLineNames);
}

const TLineCommand& TScriptLines::Command(size_t index)
{
    // After a change the list is empty, so this refills it with null entries, one per line. An
    // index past the end then throws in at() before lines_ is read.
    if (commands_.size() != lines_.size()) commands_.resize(lines_.size());
    std::unique_ptr<const TLineCommand>& command = commands_.at(index);
    if (!command) command = std::make_unique<const TLineCommand>(ParseLineCommand(lines_[index]));
    return *command;
}

void TScriptLines::Changed()
{
    jumps_.Invalidate();
    // Destroys the parses, so references from Command() must not be used after this.
    std::vector<std::unique_ptr<const TLineCommand>>().swap(commands_);
}
