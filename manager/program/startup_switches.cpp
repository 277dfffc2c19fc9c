// The command line's switches read from the parameters alone, and the run request text they make.
#include "manager/program/startup_switches.h"

#include <algorithm>
#include <array>
#include <span>

#include "interpreter/script_text.h"

namespace {

// Turns the command line's parameters into a set of flags and joins them into one text. The switch
// flags come from a search inside every parameter, while the run request looks only at how the
// first one begins. The one-instance flag is worked out last, because it depends on the editor and
// run request flags.
constexpr std::array<std::string_view, 1> kEditorSwitch = {"-EDITOR"};
constexpr std::array<std::string_view, 2> kHideSwitches = {"-HIDE", "/HIDE"};
constexpr std::array<std::string_view, 2> kNoTraySwitches = {"-NOSYSTRAY", "/NOSYSTRAY"};
// A first parameter beginning with one of these is a switch, not the name of a macro to run.
constexpr std::array<std::string_view, 5> kNoRunRequest = {"-NOSYSTRAY", "/NOSYSTRAY", "-HIDE", "/HIDE", "-EDITOR"};

bool AnyParameterHolds(const std::vector<std::string>& parameters, std::span<const std::string_view> switches)
{
    return std::any_of(parameters.begin(), parameters.end(), [&](const std::string& parameter) {
        return std::any_of(switches.begin(), switches.end(),
                           [&](std::string_view name) { return Contains(parameter, name); });
    });
}

bool IsRunRequest(const std::vector<std::string>& parameters)
{
    // Only the first parameter decides. {"Backup", "-HIDE"} is a run request that also sets Hide;
    // {"-HIDE", "Backup"} is none.
    if (parameters.empty()) return false;
    const std::string_view first = TrimView(parameters.front());
    return std::none_of(kNoRunRequest.begin(), kNoRunRequest.end(),
                        [&](std::string_view name) { return first.starts_with(name); });
}

} // namespace

TStartupSwitches ReadStartupSwitches(const std::vector<std::string>& parameters, std::string_view disallowMultipleInstancesSetting)
{
    TStartupSwitches switches;
    switches.HasParameters = !parameters.empty();
    switches.Editor = AnyParameterHolds(parameters, kEditorSwitch);
    switches.Hide = AnyParameterHolds(parameters, kHideSwitches);
    switches.NoTray = AnyParameterHolds(parameters, kNoTraySwitches);
    switches.RunRequest = IsRunRequest(parameters);
    // Any setting text other than "0", an empty one included, leaves the rule on.
    switches.SingleInstanceTest = disallowMultipleInstancesSetting != "0" && !switches.Editor && !switches.RunRequest;
    return switches;
}

std::string JoinParameters(const std::vector<std::string>& parameters)
{
    // Parameters go in unchanged, with no quotes added, and an empty list gives an empty text.
    std::string text;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) text += ' ';
        text += parameters[i];
    }
    return text;
}
