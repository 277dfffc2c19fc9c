// TCodeBuilder: one use of the builder (its rows read from the command's definition, the window shown, its height kept, the script text built), help with its wait, and an existing memo line rebuilt.
#include "manager/code_builder/code_builder.h"

#include <optional>
#include <string_view>
#include <system_error>

#include "interpreter/translation.h"
#include "manager/code_builder/builder_rules.h"
#include "manager/code_builder/code_builder_form.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/command_palette.h"
#include "manager/dialogs/help_window_wait.h"
#include "manager/library/safe_save.h"
#include "ui/mark_scope.h"
#include "ui/script_memo.h"
#include "ui/timer.h"
#include "ui/wait_cursor.h"

namespace {

constexpr char kFormHeightKey[] = "FormHeight";
constexpr char kNoParameters[] = "No parameters required.";
constexpr char kOptionVariables[] = "Option Variables:";

// Keeps the builder's height in the command's section. The file is replaced whole through a temporary
// file, so a failed write leaves it as it was; a file that is gone or cannot be read is not made anew.
void SaveFormHeight(const std::string& path, const std::string& section, int height)
{
    TDiskFileSystem files;
    std::error_code error;
    const std::optional<std::string> text = files.ReadWhole(path, error);
    if (!text) return;
    if (TCommandDefinitions(*text).ReadInteger(section, kFormHeightKey, 0) == height) return;
    // Losing a remembered height is not worth a message: the next use starts at the builder's own height.
    (void)ReplaceFileWhole(path, WithFormHeight(*text, section, height), files);
}

// The rows of the command: its parameters (filled from the line being edited, when one is), or the
// static row; then its options under their separator.
void AddRows(TfrmCodeBuilder& form, const TCommandDefinition& definition, const std::string& existingParameters)
{
    const auto count = static_cast<int32_t>(definition.Parameters.size());
    const std::vector<std::string> parts = Explode(existingParameters, count);
    for (size_t i = 0; i < definition.Parameters.size(); ++i) {
        TParameterDefinition parameter = definition.Parameters[i];
        if (!existingParameters.empty() && i < parts.size()) parameter.Default = parts[i];
        form.AddParm(parameter);
    }
    if (definition.Parameters.empty()) form.AddStatic(kNoParameters);
    if (!definition.Options.empty()) form.AddSep(Tr(kOptionVariables));
    for (const TOptionDefinition& option : definition.Options) form.AddOpt(option);
    form.RowsAdded();
}

// Every line of the built text indented as the line it takes the place of.
std::string Indented(std::string_view text, const std::string& indentation)
{
    std::string indented = indentation;
    for (const char c : text) {
        indented += c;
        if (c == '\n') indented += indentation;
    }
    return indented;
}

// The palette command of a script line's word: the word itself, or the section the definitions give it
// ("Send" stands for "Send Character/Text" there, as the quick help reads it).
std::optional<std::string_view> PaletteCommandOfWord(const std::string& word, const std::string& definitionsPath)
{
    if (const auto named = PaletteCommandNamed(word)) return named;
    return PaletteCommandNamed(ReadCommandDefinitions(definitionsPath).SectionOfWord(word));
}

} // namespace

TCommandDefinitions ReadCommandDefinitions(const std::string& path)
{
    if (path.empty()) return {};
    TDiskFileSystem files;
    std::error_code error;
    const std::optional<std::string> text = files.ReadWhole(path, error);
    return text ? TCommandDefinitions(*text) : TCommandDefinitions();
}

TCodeBuilder::TCodeBuilder(TCodeBuilderContext context) : context_(std::move(context)) {}

TCodeBuilder::~TCodeBuilder() = default;

std::string TCodeBuilder::Build(const std::string& command, int left, int top, const std::string& existingParameters)
{
    if (running_) return {};
    const TMarkScope running(running_);
    const TCommandDefinitions definitions = ReadCommandDefinitions(context_.DefinitionsPath);
    if (!definitions.HasSection(command)) return {};
    const TCommandDefinition definition = definitions.Command(command);

    TCodeBuilderFormEvents events;
    events.Help = [this](const std::string& keyword) { Help(keyword); };
    events.Capture = context_.OpenCaptureTool;
    TfrmCodeBuilder form(context_.Application, context_.Owner ? context_.Owner() : nullptr, std::move(events));
    {
        const TWaitCursor hourglass;
        form.SetTitle(command + ": " + definition.Description);
        if (!existingParameters.empty()) form.SetUpdating();
        AddRows(form, definition, existingParameters);
        if (definition.CaptureTool && context_.OpenCaptureTool) form.ShowCapture();
    }
    const std::string section = SectionOfTitle(form.Title());
    const int result = form.ShowAt(left, top, definitions.ReadInteger(section, kFormHeightKey, 0));
    SaveFormHeight(context_.DefinitionsPath, section, form.Height());
    if (result != IDOK) return {};
    return CodeBuilderResult(command, !definition.Parameters.empty(),
                             WithoutEmptyOptionalTail(form.ParameterTexts(), definition.Parameters), form.OptionStates());
}

void TCodeBuilder::Help(const std::string& keyword)
{
    if (!context_.ShowHelp) return;
    context_.ShowHelp(keyword);
    helpWait_ = std::make_unique<TTimer>();
    AwaitHelpWindow(*helpWait_);
}

void EditLineInCodeBuilder(TCodeBuilder& builder, TScriptMemo& memo, int32_t line, int left, int top)
{
    if (line < 0 || line >= memo.LineCount()) return;
    const TLineForBuilder parts = LineForBuilder(memo.Line(line));
    const std::optional<std::string_view> command = PaletteCommandOfWord(parts.Command, builder.DefinitionsPath());
    if (!command) return;
    const std::string built = builder.Build(std::string(*command), left, top, parts.Parameters);
    if (built.empty()) return;
    memo.ReplaceLine(line, Indented(built, parts.Indentation));
}
