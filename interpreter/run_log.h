// The run's log file, the variable dump and the debugger's watch list.
#pragma once

#include <string>
#include <vector>

#include "interpreter/date_time.h"
#include "interpreter/variable_table.h"

class InterpreterHost;

// "date time - text": the short date, a blank, hh:nn:ss:zzz, " - ", the text.
std::string LogLine(const std::string& text, const TDateTimeParts& when, const TFormatSettings& settings);
// Appends one log line (creating the file); failures are swallowed.
void WriteLog(InterpreterHost& host, const std::string& text, const std::string& logFile);
// "*** START VARIABLES ***", name=value from the highest index down to entry 0, "*** END VARIABLES ***";
// with `namesOnly` (a run of an enciphered script) the names without their values.
void DumpVariables(InterpreterHost& host, const std::string& logFile, const tVarArray& vars, bool namesOnly = false);
// Fills the watch list with name=value from the highest index down to entry 0.
void RefreshWatchList(const tVarArray& vars, std::vector<std::string>& watchList);
