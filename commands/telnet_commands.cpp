// The telnet commands: sessions of the run addressed by handles counted from 1.
#include "commands/telnet_commands.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "interpreter/script_telnet.h"

namespace telnet_commands {

namespace {

constexpr const char* kSessionLogVariable = "TELNET_SESSIONLOG";
constexpr const char* kTimeoutResult = "TIMEOUT";
constexpr int64_t kMillisecondsPerSecond = 1000;
// The longest time-out in seconds whose milliseconds still fit the clock's numbers.
constexpr int64_t kLongestTimeoutSeconds = std::numeric_limits<int64_t>::max() / kMillisecondsPerSecond;

// What every blocking session step calls: the messages run, and a stop request ends the step.
TTelnetKeepWaiting KeepWaiting(TRunContext& ctx)
{
    return [&ctx] {
        ctx.Host.ProcessMessages();
        return !ctx.StopSeen();
    };
}

// The session a resolved handle piece names; none for a handle outside 1..count.
TScriptTelnet* SessionOf(TRunContext& ctx, const std::string& handlePiece)
{
    const int32_t handle = StrToIntOrZero(ctx.Resolve(handlePiece));
    std::vector<std::unique_ptr<TScriptTelnet>>& sessions = ctx.Telnet.Sessions;
    if (handle < 1 || static_cast<size_t>(handle) > sessions.size()) return nullptr;
    return sessions[static_cast<size_t>(handle) - 1].get();
}

void WriteSessionLog(TRunContext& ctx, const TScriptTelnet& session)
{
    SetResult(ctx, kSessionLogVariable, session.SessionLog());
}

} // namespace

// host, port, handle variable
void TelnetConnect(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    ScriptTelnetSessions* factory = ctx.Host.TelnetSessions();
    // The entry counts as a handle even when nothing can be made, so later handles stay in step.
    ctx.Telnet.Sessions.push_back(factory ? factory->NewSession() : nullptr);
    TScriptTelnet* session = ctx.Telnet.Sessions.back().get();
    const bool connected = session && session->Connect(ctx.Resolve(pieces[0]), ctx.Resolve(pieces[1]),
                                                       kConnectTimeoutMilliseconds, KeepWaiting(ctx));
    if (!connected) {
        SetResult(ctx, pieces[2], "0");
        return;
    }
    SetResult(ctx, pieces[2], IntToStr(static_cast<int64_t>(ctx.Telnet.Sessions.size())));
    WriteSessionLog(ctx, *session);
}

// handle, text
void TelnetSend(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 2);
    TScriptTelnet* session = SessionOf(ctx, pieces[0]);
    if (!session) return;
    session->Send(ctx.Resolve(pieces[1]), KeepWaiting(ctx));
    WriteSessionLog(ctx, *session);
}

// handle, text, time-out in whole seconds, result variable
void TelnetWaitFor(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    TScriptTelnet* session = SessionOf(ctx, pieces[0]);
    if (!session) return;
    const int64_t seconds = std::min(WholeSecondsTimeout(ctx.Resolve(pieces[2])), kLongestTimeoutSeconds);
    const int64_t timeout = seconds * kMillisecondsPerSecond;
    const bool received = session->WaitFor(ctx.Resolve(pieces[1]), timeout, KeepWaiting(ctx));
    SetResult(ctx, pieces[3], received ? session->LastResponse() : kTimeoutResult);
    WriteSessionLog(ctx, *session);
}

// handle
void TelnetClose(TRunContext& ctx, const std::string& argument, int32_t)
{
    TScriptTelnet* session = SessionOf(ctx, argument);
    if (!session) return;
    session->Close();
    WriteSessionLog(ctx, *session);
}

// The run log shows the text of a send as the script wrote it: a password sent from a variable stays
// out of the log.
std::string LoggedSendLine(TRunContext& ctx, const std::string& line)
{
    const size_t close = line.find('>');
    if (close == std::string::npos) return TrimLeft(ctx.Resolve(line));
    const std::string argument = line.substr(close + 1);
    const size_t comma = argument.find(',');
    if (comma == std::string::npos) return TrimLeft(line);
    return TrimLeft(ctx.Resolve(line.substr(0, close + 1))) + ctx.Resolve(argument.substr(0, comma)) +
           argument.substr(comma);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("TNC", TelnetConnect);
    dispatcher.Bind("TNS", TelnetSend);
    dispatcher.Bind("TNW", TelnetWaitFor);
    dispatcher.Bind("TNQ", TelnetClose);
    dispatcher.BindLogText("TNS", LoggedSendLine);
}

} // namespace telnet_commands
