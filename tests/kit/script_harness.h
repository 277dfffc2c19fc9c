// Test harness for whole runs: writes scripts into a fresh folder, runs them with runscript.exe, and collects what the run printed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one runscript.exe process gave back.
struct TScriptRun {
    int ExitCode = -1;
    bool TimedOut = false;
    std::string Output;                // standard output as written
    std::vector<std::string> Boxes;    // the "BOX: ..." lines of standard error, without the "BOX: "
    std::string Errors;                // the other lines of standard error
    std::chrono::milliseconds Elapsed{0};

    // The run's result text: standard output without its final line break.
    std::string Result() const;
};

struct TScriptOptions {
    std::vector<std::string> Answers;  // one --answer each, in order
    std::optional<int> StopAfterMs;
    std::string StopWhenFileExists;    // a stop once this file exists (written by what the run started)
    std::string Parameters;            // e.g. "A=1 /B=2"
    std::chrono::milliseconds Timeout{std::chrono::seconds(60)};
};

// One row of a table of runs: a script, the answers to its boxes, and what it must give.
struct TScriptCase {
    std::string Name;
    std::string Script;                // lines separated by "\n"
    std::vector<std::string> Answers;
    std::string ExpectedResult;
    std::vector<std::string> ExpectedBoxes;  // "caption | text | buttons"
};

class TScriptHarness {
public:
    // A fresh temporary folder, removed with everything in it when the harness goes.
    TScriptHarness();
    ~TScriptHarness();
    TScriptHarness(const TScriptHarness&) = delete;
    TScriptHarness& operator=(const TScriptHarness&) = delete;

    const std::string& Folder() const { return folder_; }
    // Writes `text` as it is to a file of the folder; returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) const;
    // Writes `script` (lines separated by "\n", stored with CR LF) as "name.scp" and runs it.
    TScriptRun RunScript(const std::string& script, const TScriptOptions& options = {},
                         const std::string& name = "script") const;
    // Runs `lines` (separated by "\n") between two TimeStamp lines of the script itself and gives the
    // milliseconds between the stamps, so the start and end of the program do not count; none when
    // the run gave no two stamps.
    std::optional<int64_t> TimedInsideRun(const std::string& lines) const;
    // Runs runscript.exe on an existing file.
    TScriptRun RunFile(const std::string& path, const TScriptOptions& options = {}) const;
    // Runs runscript.exe with exactly these arguments.
    static TScriptRun RunKit(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout);
    // Runs another program of the kit beside the test program (kolvexctl.exe, ...) the same way.
    static TScriptRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout);
    // Runs a command line as it is (a program of the system is found on the search path) the same way.
    static TScriptRun RunCommandLine(std::string commandLine, std::chrono::milliseconds timeout);

private:
    std::string folder_;
};

// Runs the case and checks its result, its boxes and that the run ended (GoogleTest assertions).
void ExpectScriptCase(const TScriptHarness& harness, const TScriptCase& scriptCase);
