// A run request as another program sends it: the macro name or script path, its parameters, and the log file asked for.
#pragma once

#include <string>
#include <string_view>

struct TRunRequest {
    std::string Name {};       // macro name or script path
    std::string Parameters {}; // text after the first slash, trimmed; empty for none
    std::string LogFile {};    // empty unless "/LOGFILE=" was given
    std::string LogLevel = "0";
    std::string Purge {};      // "" by default, "0" when "/LOGFILE=" was given
    bool LogFileGiven = false;
};

// The name is the text before the first slash and the parameters the text after it, both trimmed
// (a path written with forward slashes is cut at its first one). "/LOGFILE=" names the log file up
// to the next slash, and asks for log level 1 without purging.
TRunRequest ParseRunRequest(std::string_view text);

// The text without a leading "-SVC:" (a request of the scheduler service).
std::string StripServicePrefix(std::string_view text);

// True when the text begins with "http://" or "https://" (letter case ignored).
bool IsWebAddress(std::string_view text);
