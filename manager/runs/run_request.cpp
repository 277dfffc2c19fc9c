// Run requests cut into name, parameters and log file; the service's prefix; web addresses.
#include "manager/runs/run_request.h"

#include "interpreter/script_text.h"

namespace {

constexpr std::string_view kLogFileSwitch = "/LOGFILE=";
constexpr std::string_view kServicePrefix = "-SVC:";

// The log file named after "/LOGFILE=": up to the next slash, trimmed.
std::string LogFileAfterSwitch(std::string_view text, size_t switchAt)
{
    const std::string_view after = text.substr(switchAt + kLogFileSwitch.size());
    return Trim(after.substr(0, after.find('/')));
}

} // namespace

TRunRequest ParseRunRequest(std::string_view text)
{
    TRunRequest request;
    if (const size_t switchAt = text.find(kLogFileSwitch); switchAt != std::string_view::npos) {
        request.LogFile = LogFileAfterSwitch(text, switchAt);
        request.LogLevel = "1";
        request.Purge = "0";
        request.LogFileGiven = true;
    }
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        request.Name = Trim(text);
        return request;
    }
    request.Name = Trim(text.substr(0, slash));
    request.Parameters = Trim(text.substr(slash + 1));
    return request;
}

std::string StripServicePrefix(std::string_view text)
{
    if (text.starts_with(kServicePrefix)) text.remove_prefix(kServicePrefix.size());
    return std::string(text);
}

bool IsWebAddress(std::string_view text)
{
    return StartsWithText(text, "http://") || StartsWithText(text, "https://");
}
