// The run's log file, the variable dump and the debugger's watch list.
#include "interpreter/run_log.h"

#include <exception>
#include <string_view>

#include "interpreter/file_access.h"
#include "interpreter/interpreter_host.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string Entry(const TVariableTable& variable) { return variable.VarName + "=" + variable.VarValue; }

} // namespace

std::string LogLine(const std::string& text, const TDateTimeParts& when, const TFormatSettings& settings)
{
    return ShortDateText(when, settings) + " " + LogTimeText(when) + " - " + text;
}

// Opened and closed for every line, so other programs can read the log during the run.
void WriteLog(InterpreterHost& host, const std::string& text, const std::string& logFile)
{
    if (logFile.empty()) return;
    // A log that cannot be written is no log; the run goes on.
    std::error_code error;
    TFileStream log = OpenFileStream(logFile, "ab", error);
    if (!log) return;
    WriteToStream(log.get(), LogLine(text, host.Now(), host.FormatSettings()) + std::string(kLineEnd));
    CloseFileStream(log);
}

void DumpVariables(InterpreterHost& host, const std::string& logFile, const tVarArray& vars, bool namesOnly)
{
    WriteLog(host, "*** START VARIABLES ***", logFile);
    for (int32_t index = vars.Count(); index >= 0; --index)
        WriteLog(host, namesOnly ? vars[index].VarName : Entry(vars[index]), logFile);
    WriteLog(host, "*** END VARIABLES ***", logFile);
}

void RefreshWatchList(const tVarArray& vars, std::vector<std::string>& watchList)
{
    watchList.clear();
    for (int32_t index = vars.Count(); index >= 0; --index) {
        const TVariableTable& variable = vars[index];
        try {
            watchList.push_back(Entry(variable));
        } catch (const std::exception&) {
            watchList.push_back(variable.VarName + "=CANNOT DISPLAY IN WATCHLIST");
        }
    }
}
