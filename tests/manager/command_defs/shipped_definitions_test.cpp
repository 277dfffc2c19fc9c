// The command definitions the program ships in its samples, read as the authoring tools read them: every palette command has a section that keeps the file's rules, its command word reaches the interpreter, and the line the code builder makes from its defaults writes exactly the variables its Returns name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_families.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/command_names.h"
#include "interpreter/number_text.h"
#include "interpreter/run_entries.h"
#include "interpreter/script_text.h"
#include "manager/code_builder/builder_rules.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/command_palette.h"
#include "manager/library/ini_text.h"
#include "tests/interpreter/fake_dialogs.h"
#include "tests/interpreter/fake_libraries.h"
#include "tests/interpreter/fake_script_control.h"
#include "tests/kit/scratch_folder.h"

namespace {

// A key made of `stem` and a number from 1 to `count`.
bool IsNumberedKey(std::string_view key, std::string_view stem, int64_t count)
{
    if (!key.starts_with(stem)) return false;
    const std::optional<int64_t> number = TryStrToInt64(key.substr(stem.size()));
    return number && *number >= 1 && *number <= count && IntToStr(*number) == key.substr(stem.size());
}

std::optional<int64_t> WholeNumber(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::optional<int64_t> number = TryStrToInt64(*text);
    if (!number || IntToStr(*number) != *text) return std::nullopt;
    return number;
}

// The command code the runner gives a line of the word with ">" after it.
std::string CodeOfWord(std::string_view word)
{
    const std::string line = std::string(word) + ">";
    return RenameCommandCode(CommandCode(line), TrimLeft(line));
}

const TCommandSpec* VocabularyEntry(std::string_view code)
{
    for (const TCommandSpec& spec : CommandVocabulary())
        if (spec.Code == code) return &spec;
    return nullptr;
}

// Palette entries that are lines the runner reads itself, or lines that do nothing, rather than commands
// of the dispatcher: their words need no code of their own.
constexpr std::string_view kLinesOfTheRunner[] = {
    "Include",  // spliced in before the dispatch
    "Exit",     // ends the run's line loop
    "Label",    // found by Goto and If
    "Repeat",   // found by Until
    "Remark",   // a comment
    "VBEND",    // read by the VBStart block (alone, its first letters would run VBEval)
};

bool IsLineOfTheRunner(std::string_view section)
{
    return std::ranges::any_of(kLinesOfTheRunner, [&](std::string_view line) { return SameText(line, section); });
}

// ---- The shipped file.

class ShippedDefinitionsTest : public ::testing::Test {
protected:
    ShippedDefinitionsTest() : text_(ScratchFolder::ReadFileBytes(KOLVEX_SHIPPED_DEFINITIONS)), ini_(text_), definitions_(text_)
    {
        for (const TPaletteCategory& category : CommandPalette())
            for (std::string_view command : category.Commands)
                if (std::ranges::find(commands_, command) == commands_.end()) commands_.push_back(command);
    }

    // The keys of a section, upper-cased: also those no reader asks for.
    std::vector<std::string> KeysOf(std::string_view section) const
    {
        std::vector<std::string> keys;
        for (const std::string& key : ini_.KeyNames(section)) keys.push_back(TrimmedUpper(key));
        return keys;
    }

    // The command sections, as the palette names them, each once.
    const std::vector<std::string_view>& Commands() const { return commands_; }

    std::set<std::string> OptionVariables() const
    {
        std::set<std::string> variables;
        for (std::string_view command : commands_) {
            const int32_t count = definitions_.ReadInteger(command, "Options", 0);
            for (int32_t k = 1; k <= count; ++k)
                variables.insert(TrimmedUpper(definitions_.ReadString(command, "Option" + std::to_string(k))));
        }
        variables.erase("");
        return variables;
    }

    std::string text_;
    TIniText ini_;
    TCommandDefinitions definitions_;

private:
    std::vector<std::string_view> commands_;
};

TEST_F(ShippedDefinitionsTest, EveryPaletteCommandHasItsSectionSpelledAsThePaletteShowsIt)
{
    ASSERT_FALSE(definitions_.Empty());
    for (std::string_view command : Commands()) {
        SCOPED_TRACE(std::string(command));
        EXPECT_EQ(definitions_.SectionSpelling(command), std::optional<std::string>(command));
        EXPECT_FALSE(definitions_.ReadString(command, "Description").empty());
    }
}

TEST_F(ShippedDefinitionsTest, CommandSectionsHoldOnlyWellFormedKeys)
{
    for (std::string_view command : Commands()) {
        SCOPED_TRACE(std::string(command));
        const std::optional<int64_t> fields = WholeNumber(definitions_.Value(command, "NumFields"));
        ASSERT_TRUE(fields.has_value()) << "NumFields is no whole number";
        ASSERT_GE(*fields, 0);
        ASSERT_LE(*fields, kMaxCommandFields);
        for (int64_t n = 1; n <= *fields; ++n) {
            const std::string number = IntToStr(n);
            const std::string caption = definitions_.ReadString(command, "Caption" + number);
            EXPECT_TRUE(caption.size() > 1 && caption.back() == ':') << "Caption" << number << "=" << caption;
            const std::optional<int64_t> kind = WholeNumber(definitions_.Value(command, "ButtonType" + number));
            EXPECT_TRUE(kind && *kind >= 0 && *kind <= static_cast<int64_t>(TInputKind::EncodeDecode))
                << "ButtonType" << number;
            const std::string mandatory = definitions_.ReadString(command, "Mandatory" + number, "1");
            EXPECT_TRUE(mandatory == "0" || mandatory == "1") << "Mandatory" << number << "=" << mandatory;
        }
        std::set<int64_t> returns;
        if (const std::optional<std::string> list = definitions_.Value(command, "Returns")) {
            for (const std::string& piece : SplitOutsideBraces(*list, ';')) {
                const std::optional<int64_t> position = WholeNumber(piece);
                EXPECT_TRUE(position && *position >= 1 && *position <= *fields) << "Returns holds " << piece;
                EXPECT_TRUE(returns.insert(position.value_or(0)).second) << "Returns repeats " << piece;
            }
        }
        const std::string capture = definitions_.ReadString(command, "CaptureTool", "0");
        EXPECT_TRUE(capture == "0" || capture == "1") << "CaptureTool=" << capture;
        const int64_t options = WholeNumber(definitions_.Value(command, "Options")).value_or(0);
        // Every option the section names is one row of the code builder: named, existing and offered.
        EXPECT_EQ(definitions_.Command(command).Options.size(), static_cast<size_t>(options));
        for (const std::string& key : KeysOf(command)) {
            const bool known = key == "DESCRIPTION" || key == "NUMFIELDS" || key == "RETURNS" || key == "CAPTURETOOL" ||
                               key == "OPTIONS" || key == "FORMHEIGHT" || IsNumberedKey(key, "CAPTION", *fields) ||
                               IsNumberedKey(key, "DEFAULT", *fields) || IsNumberedKey(key, "BUTTONTYPE", *fields) ||
                               IsNumberedKey(key, "MANDATORY", *fields) || IsNumberedKey(key, "OPTION", options);
            EXPECT_TRUE(known) << "no reader asks for the key " << key;
        }
    }
}

TEST_F(ShippedDefinitionsTest, OptionSectionsOfferWhatTheirCommandsName)
{
    const std::set<std::string> variables = OptionVariables();
    for (const std::string& variable : variables) {
        SCOPED_TRACE(variable);
        const std::optional<TOptionDefinition> option = definitions_.Option(variable);
        ASSERT_TRUE(option.has_value());
        EXPECT_FALSE(option->Caption.empty());
        int64_t entries = 0;
        if (!option->IsText) {
            entries = WholeNumber(definitions_.Value(variable, "NumOpts")).value_or(0);
            EXPECT_GE(entries, 1) << "a list without entries is never offered";
            for (int64_t n = 1; n <= entries; ++n) {
                EXPECT_FALSE(definitions_.ReadString(variable, "OptDesc" + IntToStr(n)).empty()) << "OptDesc" << n;
                EXPECT_TRUE(WholeNumber(definitions_.Value(variable, "OptVal" + IntToStr(n)))) << "OptVal" << n;
            }
            const std::optional<int64_t> selected = WholeNumber(definitions_.Value(variable, "Default"));
            EXPECT_TRUE(selected && *selected >= 0 && *selected < entries) << "Default is no entry";
        }
        for (const std::string& key : KeysOf(variable)) {
            const bool known = key == "CAPTION" || key == "TYPE" || key == "DEFAULT" || key == "NUMOPTS" ||
                               IsNumberedKey(key, "OPTDESC", entries) || IsNumberedKey(key, "OPTVAL", entries);
            EXPECT_TRUE(known) << "no reader asks for the key " << key;
        }
    }
    // Nothing else: a section no command, option or abbreviation reader reaches is a misspelt one.
    for (const std::string& section : definitions_.SectionNames()) {
        const bool command = std::ranges::any_of(Commands(), [&](std::string_view name) { return SameText(name, section); });
        EXPECT_TRUE(command || variables.contains(TrimmedUpper(section)) || SameText(section, kAbbreviationsSection))
            << "no reader reaches the section " << section;
    }
}

TEST_F(ShippedDefinitionsTest, AbbreviationsStandForTheCommandsTheirWordsRun)
{
    const std::vector<std::string> words = KeysOf(kAbbreviationsSection);
    ASSERT_FALSE(words.empty());
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const std::string section = definitions_.SectionOfWord(word);
        EXPECT_TRUE(std::ranges::any_of(Commands(), [&](std::string_view name) { return name == section; }))
            << "stands for " << section << ", no palette command";
        EXPECT_FALSE(SameText(word, section)) << "stands for itself";
        EXPECT_EQ(CodeOfWord(word), CodeOfWord(section));
    }
    // What scripts write for the palette texts that are no command words.
    EXPECT_EQ(definitions_.SectionOfLine("Send>Hello"), "Send Character/Text");
    EXPECT_EQ(definitions_.SectionOfLine("Run>notepad.exe"), "Run Program");
}

TEST_F(ShippedDefinitionsTest, EveryCommandWordReachesTheDispatcherOrTheRunner)
{
    for (std::string_view command : Commands()) {
        SCOPED_TRACE(std::string(command));
        const std::string code = CodeOfWord(command);
        if (IsRunnerCode(code) || IsLineOfTheRunner(command)) continue;
        const TCommandSpec* spec = VocabularyEntry(code);
        if (!spec) {
            ADD_FAILURE() << "the code " << code << " names no command";
            continue;
        }
        // The dispatcher's word for the code is this section's, or an abbreviation of it.
        EXPECT_TRUE(SameText(definitions_.SectionOfWord(spec->Word), command))
            << "the code " << code << " runs " << spec->Word;
    }
}

// ---- Lines built from the sections, run over fakes of everything the pure families talk to.

// Telnet sessions that connect anywhere and find every awaited text at once.
class AnsweringTelnet final : public TScriptTelnet {
public:
    bool Connect(const std::string&, const std::string&, int64_t, const TTelnetKeepWaiting&) override { return true; }
    void Send(const std::string&, const TTelnetKeepWaiting&) override { response_.clear(); }
    bool WaitFor(const std::string& text, int64_t, const TTelnetKeepWaiting&) override
    {
        response_ += text;
        log_ += text;
        return true;
    }
    void Close() override {}
    const std::string& SessionLog() const override { return log_; }
    const std::string& LastResponse() const override { return response_; }

private:
    std::string log_;
    std::string response_;
};

class AnsweringTelnets final : public ScriptTelnetSessions {
public:
    std::unique_ptr<TScriptTelnet> NewSession() override { return std::make_unique<AnsweringTelnet>(); }
};

// A database whose every query gives one row of one field and whose every statement changes one row.
class OneRowQuery final : public TDatabaseQuery {
public:
    bool NextRow() override { return rowsLeft_-- > 0; }
    size_t FieldCount() override { return 1; }
    std::string FieldText(size_t) override { return "field"; }

private:
    int rowsLeft_ = 1;
};

class OneRowDatabase final : public TScriptDatabase {
public:
    void Open(const std::string&) override { open_ = true; }
    bool Connected() override { return open_; }
    void Close() override { open_ = false; }
    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string&) override { return std::make_unique<OneRowQuery>(); }
    int64_t Execute(const std::string&) override { return 1; }

private:
    bool open_ = false;
};

class OneRowDatabases final : public ScriptDatabases {
public:
    std::unique_ptr<TScriptDatabase> NewConnection(const std::string&) override
    {
        return std::make_unique<OneRowDatabase>();
    }
};

// A host where every command of the pure families has what it acts on: dialogs, a VBScript control,
// a library, databases and telnet sessions. Only the pure families are bound, on every platform.
class ShippedRunHost final : public FakeDialogHost, public ScriptControlFactory {
public:
    ShippedRunHost()
    {
        state.VBScriptAvailable = true;
        telnetSessions = &telnet_;
        BindPureCommandFamilies(dispatcher);
    }

    ScriptControlFactory* ScriptControls() override { return this; }
    std::unique_ptr<ScriptControl> CreateScriptControl() override { return std::make_unique<FakeScriptControl>(script_); }
    ScriptLibraries* Libraries() override { return &libraries_; }
    ScriptDatabases* Databases() override { return &databases_; }

private:
    FakeScriptLog script_;
    FakeLibraries libraries_;
    OneRowDatabases databases_;
    AnsweringTelnets telnet_;
};

// What a command's line needs around it so that it runs through: lines separated by "\n", {n} standing
// for its parameter n.
struct TRunSurroundings {
    std::string_view Command;
    std::string_view Before;  // run before the variables are first noted
    std::string_view After;
};

constexpr TRunSurroundings kSurroundings[] = {
    {"Add", "Let>{1}=1", ""},
    {"Sub", "Let>{1}=1", ""},
    {"If", "", "ENDIF"},
    {"IfDirExists", "", "ENDIF"},
    {"IfFileChanged", "", "ENDIF"},
    {"IfFileExists", "", "ENDIF"},
    {"IfWindowOpen", "", "ENDIF"},
    {"Goto", "", "Label>{1}"},
    {"GoSub", "", "SRT>{1}\nEND>{1}"},
    {"Repeat", "Let>{1}=1", "Until>{1},1"},
    {"Until", "Let>{1}={2}\nRepeat>{1}", ""},
    {"Dialog", "", "EndDialog>{1}"},
    {"VBStart", "", "VBEND"},
    {"Show", "Dialog>{1}\nEndDialog>{1}", ""},
    {"GetDialogAction", "Dialog>{1}\nEndDialog>{1}\nShow>{1}", ""},
    {"ResetDialogAction", "Dialog>{1}\nEndDialog>{1}", ""},
    {"CloseDialog", "Dialog>{1}\nEndDialog>{1}", ""},
    {"SetDialogObjectFont", "Dialog>{1}\nEndDialog>{1}", ""},
    {"DBQuery", "DBConnect>DSN=Fake,{1}", ""},
    {"DBExec", "DBConnect>DSN=Fake,{1}", ""},
    {"DBClose", "DBConnect>DSN=Fake,{1}", ""},
    {"TelnetSend", "TelnetConnect>telnet.test,23,{1}", ""},
    {"TelnetWaitFor", "TelnetConnect>telnet.test,23,{1}", ""},
    {"TelnetClose", "TelnetConnect>telnet.test,23,{1}", ""},
};

// Palette commands whose line cannot be followed by another: Exit ends the run, and the two block ends
// close what an earlier line opened (their blocks are run with Dialog and VBStart).
constexpr std::string_view kRunWithoutAnAfter[] = {"Exit", "EndDialog", "VBEND"};

// The lines of a surroundings text with the parameters put in.
std::vector<std::string> LinesWithParameters(std::string_view text, const std::vector<std::string>& parameters)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        start = end + 1;
        for (size_t n = 1; n <= parameters.size(); ++n) {
            const std::string mark = "{" + std::to_string(n) + "}";
            for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + parameters[n - 1].size()))
                line.replace(at, mark.size(), parameters[n - 1]);
        }
        lines.push_back(line);
    }
    return lines;
}

// The name a file parameter's default ends with, or one of its own.
std::string FileNameOf(const std::string& path, size_t position)
{
    const size_t separator = path.find_last_of("\\/");
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    return name.empty() ? "file" + std::to_string(position) + ".txt" : name;
}

// The run's process sits in a folder of its own: the files the lines name are plain names there.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

using TVariables = std::map<std::string, std::string>;

struct TLineRun {
    std::string Line;
    std::optional<TVariables> Before, After;  // at the probes around the line
    std::vector<RecordedBox> Boxes;
    std::vector<std::string> ExpressionMessages;
};

class ShippedLinesTest : public ShippedDefinitionsTest {
protected:
    // The line the code builder writes for `command` from its defaults, every returned parameter holding a
    // fresh variable name and every file parameter an empty file of the folder; run with its surroundings.
    TLineRun RunBuiltLine(std::string_view command, const std::vector<std::string>& parameters)
    {
        const auto found = std::ranges::find(kSurroundings, command, &TRunSurroundings::Command);
        const TRunSurroundings surroundings = found == std::end(kSurroundings) ? TRunSurroundings{} : *found;
        std::vector<std::string> lines = LinesWithParameters(surroundings.Before, parameters);
        lines.push_back("GAC>before");
        TLineRun run;
        run.Line = CodeBuilderResult(command, !parameters.empty(), parameters, {});
        lines.push_back(run.Line);
        for (const std::string& line : LinesWithParameters(surroundings.After, parameters)) lines.push_back(line);
        lines.push_back("GAC>after");

        ShippedRunHost host;
        host.dispatcher.Bind("GAC", ProbeCommand);
        host.onProbe = [&](TRunContext& ctx, const std::string& argument) {
            TVariables& noted = (argument == "before" ? run.Before : run.After).emplace();
            for (const TVariableTable& entry : ctx.Vars) noted[UpperCase(entry.VarName)] = entry.VarValue;
        };
        TRunArguments arguments;
        arguments.Name = "shipped";
        arguments.LogLevel = "0";
        std::string script;
        for (const std::string& line : lines) script += line + "\r\n";
        arguments.ScriptFile = folder_.Write("shipped_run.scp", script);
        {
            const CurrentFolder inFolder(folder_.Path());
            RunMacro(host, arguments, kDebugOff);
        }
        run.Boxes = host.boxes;
        run.ExpressionMessages = host.expressionMessages;
        return run;
    }

    std::vector<std::string> ParametersOf(const TCommandDefinition& definition)
    {
        std::vector<std::string> parameters;
        for (size_t n = 1; n <= definition.Parameters.size(); ++n) {
            const TParameterDefinition& parameter = definition.Parameters[n - 1];
            if (std::ranges::find(definition.Returns, static_cast<int32_t>(n)) != definition.Returns.end()) {
                parameters.push_back("RETURNED_" + std::to_string(n));
            } else if (parameter.Kind == TInputKind::File) {
                parameters.push_back(FileNameOf(parameter.Default, n));
                folder_.Write(parameters.back(), "");
            } else {
                parameters.push_back(parameter.Default);
            }
        }
        return parameters;
    }

    ScratchFolder folder_;
};

// The variables a run wrote between its two probes (the runner's own line number aside).
std::vector<std::string> WrittenVariables(const TLineRun& run)
{
    std::vector<std::string> written;
    for (const auto& [name, value] : *run.After) {
        if (name == "_LINE_NUM") continue;
        const auto before = run.Before->find(name);
        if (before == run.Before->end() || before->second != value) written.push_back(name);
    }
    return written;
}

// A variable named by the text, or one of the family a base name gives (name_1, name_count, x_0 ...).
bool WritesVariableOf(const std::vector<std::string>& written, const std::string& text)
{
    const std::string name = UpperCase(Trim(text));
    return std::ranges::any_of(written, [&](const std::string& variable) {
        return variable == name || variable.starts_with(name + "_");
    });
}

TEST_F(ShippedLinesTest, BuiltLinesWriteTheirReturnsAndNothingNamedByTheirOtherParameters)
{
    CommandDispatcher pure;
    BindPureCommandFamilies(pure);
    for (std::string_view command : Commands()) {
        const std::string code = CodeOfWord(command);
        const bool needsWindows = !IsRunnerCode(code) && VocabularyEntry(code) && !pure.IsBound(code);
        if (needsWindows || std::ranges::find(kRunWithoutAnAfter, command) != std::end(kRunWithoutAnAfter)) continue;
        SCOPED_TRACE(std::string(command));
        const TCommandDefinition definition = definitions_.Command(command);
        const std::vector<std::string> parameters = ParametersOf(definition);
        const TLineRun run = RunBuiltLine(command, parameters);
        ASSERT_TRUE(run.Before && run.After) << run.Line << " did not run through to the next line";
        for (const RecordedBox& box : run.Boxes)
            EXPECT_TRUE(box.Type == TMsgDlgType::mtConfirmation) << run.Line << " showed " << box.Text;
        EXPECT_TRUE(run.ExpressionMessages.empty()) << run.Line << " showed " << run.ExpressionMessages.front();
        const std::vector<std::string> written = WrittenVariables(run);
        for (size_t n = 1; n <= parameters.size(); ++n) {
            const bool returned = std::ranges::find(definition.Returns, static_cast<int32_t>(n)) != definition.Returns.end();
            if (returned) {
                EXPECT_TRUE(WritesVariableOf(written, parameters[n - 1])) << run.Line << " left parameter " << n << " unwritten";
            } else if (!Trim(parameters[n - 1]).empty()) {
                EXPECT_FALSE(WritesVariableOf(written, parameters[n - 1]))
                    << run.Line << " took parameter " << n << " as a variable";
            }
        }
    }
}

} // namespace
