// The program's wiring: the application first, then the host form (its script key prefix from the settings), every command family bound, and the message hook of the idle counters.
#include "manager/program_wiring.h"

#include <utility>

#include "commands/command_families.h"
#include "manager/settings_access.h"

namespace {

constexpr const char* kApplicationTitle = "Tavrix";

} // namespace

TKolvexProgram::TKolvexProgram(std::string commandLine)
    : application_(kApplicationTitle, std::move(commandLine)), hostForm_(application_)
{
    // Files enciphered before the prefix became a setting stay readable: its default is the built-in one.
    hostForm_.SetScriptKeyPrefix(SettingOr(settings_, "ScriptKeyPrefix"));
    BindCommandFamilies(hostForm_.Dispatcher());
    // Input and paint messages reset the host form's idle counters, which WaitReady waits on.
    idleCountersHook_ = application_.AddMessageHook([this](MSG& message) {
        hostForm_.NoteMessageForIdleCounters(message.message);
        return false;
    });
}

TKolvexProgram::~TKolvexProgram() { application_.RemoveMessageHook(idleCountersHook_); }
