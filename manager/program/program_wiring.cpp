// The program's wiring: the application first, then the host form (its script key prefix from the settings), every command family bound, and the message hook of the idle counters.
#include "manager/program/program_wiring.h"

#include <utility>

#include "commands/command_families.h"
#include "manager/settings/settings_access.h"
#include "ui/module_path.h"

namespace {

constexpr const char* kApplicationTitle = "Tavrix";
constexpr const char* kTextCaptureFile = "ICall.dll";

// The capture library beside the program's file; none when it is not there or does not load (the
// screen-text commands report that). Libraries it needs are looked for in its folder first.
TModuleHandle LoadTextCaptureLibrary()
{
    const std::string folder = ProgramFolderPath();
    // Without a folder the path would be relative, which is what the full path is to rule out.
    if (folder.empty()) return TModuleHandle();
    const std::string path = folder + "\\" + kTextCaptureFile;
    return TModuleHandle(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace

TKolvexProgram::TKolvexProgram(std::string commandLine)
    : textCaptureLib_(LoadTextCaptureLibrary()),
      application_(kApplicationTitle, std::move(commandLine)),
      hostForm_(application_)
{
    hostForm_.TextCaptureLib = textCaptureLib_.Get();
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
