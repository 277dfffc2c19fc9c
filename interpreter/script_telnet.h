// What the telnet commands need of a telnet session: a connection bounded in time, sends, waits for an
// awaited text, and the session's log and last response. Every blocking step lets messages run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Called over and over while a session step blocks (a few times in every 10 ms): lets the messages run
// and returns false when the step is to give up (a stop request).
using TTelnetKeepWaiting = std::function<bool()>;

// One session of a run's list. Failures are results: a session that is not connected sends nothing and
// never receives the awaited text.
class TScriptTelnet {
public:
    virtual ~TScriptTelnet() = default;
    // Connects to `host` at `port` (a number or a service name), giving up after `timeoutMilliseconds`.
    // The session log and last response start empty. True when connected.
    virtual bool Connect(const std::string& host, const std::string& port, int64_t timeoutMilliseconds,
                         const TTelnetKeepWaiting& keepWaiting) = 0;
    // Sends `text` as it is (no line end added); the last response starts again, connected or not.
    virtual void Send(const std::string& text, const TTelnetKeepWaiting& keepWaiting) = 0;
    // Reads until `text` is in the last response, the connection ends, `keepWaiting` says stop or
    // `timeoutMilliseconds` have passed (0: no limit). True when the text was received.
    virtual bool WaitFor(const std::string& text, int64_t timeoutMilliseconds, const TTelnetKeepWaiting& keepWaiting) = 0;
    virtual void Close() = 0;
    // Every byte received since the connection was made, negotiation removed.
    virtual const std::string& SessionLog() const = 0;
    // Every byte received since the last send (or the connection).
    virtual const std::string& LastResponse() const = 0;
};

// Makes the session objects of the telnet commands.
class ScriptTelnetSessions {
public:
    virtual std::unique_ptr<TScriptTelnet> NewSession() = 0;

protected:
    ~ScriptTelnetSessions() = default;
};

// The run's session list: a handle is a position counted from 1; entries stay until the run ends.
struct TRunTelnet {
    std::vector<std::unique_ptr<TScriptTelnet>> Sessions;
};
