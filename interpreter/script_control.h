// The run's VBScript control as the interpreter sees it: the engine a host hands out, the errors it raises, and the run's steps that create, feed and free it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TRunContext;

// An error the script control raised: compilation, run time or time-out.
struct TScriptError {
    int32_t Number = 0;
    std::string Source;
    std::string Description;
    int32_t Line = 0;  // within the code the control was given
    int32_t Column = 0;
};

// One VBScript engine with the host's window as its site. Code added stays for later calls.
class ScriptControl {
public:
    virtual ~ScriptControl() = default;
    // The time-out of the calls that follow, in milliseconds; kNoScriptTimeout for none.
    virtual void SetTimeout(int32_t milliseconds) = 0;
    // Adds code (its global statements run now); the error it raised, if any.
    virtual std::optional<TScriptError> AddCode(const std::string& code) = 0;
    // Runs a procedure with text arguments; its return value is not kept.
    virtual std::optional<TScriptError> Run(const std::string& procedure, const std::vector<std::string>& arguments) = 0;
    // Evaluates an expression into `value` (its text form; empty on an error).
    virtual std::optional<TScriptError> Eval(const std::string& expression, std::string& value) = 0;
};

// What a host with VBScript hands out: a new engine for each run.
class ScriptControlFactory {
public:
    // None when the control cannot be created.
    virtual std::unique_ptr<ScriptControl> CreateScriptControl() = 0;

protected:
    ~ScriptControlFactory() = default;
};

inline constexpr int32_t kNoScriptTimeout = -1;
// VBRun passes at most this many arguments.
inline constexpr size_t kMaxScriptArguments = 25;

// The VBScript side of one run.
struct TRunScript {
    std::unique_ptr<ScriptControl> Control;
    int32_t LineCounter = 0;  // lines carried out by the run so far
    int32_t Tag = 0;          // the line counter when code was last added: error lines count from it
};

// The error box text: source " :" number, the description, and the line counted from `tag`.
std::string ScriptErrorText(const TScriptError& error, int32_t tag);
// The error box (no icon, OK and Abort), shown whatever IGNOREERRORS holds; Abort stops the run.
void ReportScriptError(TRunContext& ctx, const TScriptError& error);

// Start of a run: when VBScript is available, the run's control; when it cannot be created, the box
// that says so, and VBScript stays off for the process.
void CreateRunScriptControl(TRunContext& ctx);
void ResetRunScriptLineCounter(TRunContext& ctx);
void CountRunScriptLine(TRunContext& ctx);
// A VBSTART block's lines, joined by line breaks, added to the run's control.
void AddRunScriptCode(TRunContext& ctx, const std::vector<std::string>& lines);
// End of a run.
void FreeRunScriptControl(TRunContext& ctx);
