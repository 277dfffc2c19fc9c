// The telnet protocol of a client session: negotiation taken out of what arrives and answered, the
// encoding of what is sent, and the session log and last response the telnet commands read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace telnet {

inline constexpr uint8_t kIac = 255;
inline constexpr uint8_t kDont = 254;
inline constexpr uint8_t kDo = 253;
inline constexpr uint8_t kWont = 252;
inline constexpr uint8_t kWill = 251;
inline constexpr uint8_t kSb = 250;
inline constexpr uint8_t kSe = 240;
inline constexpr uint8_t kSuppressGoAhead = 3;
inline constexpr uint8_t kTerminalType = 24;
inline constexpr uint8_t kTerminalTypeIs = 0;
inline constexpr uint8_t kTerminalTypeSend = 1;
// The terminal type the client reports.
inline constexpr std::string_view kTerminalName = "KOLVEX";

// What one read gave: the data bytes with negotiation removed, and the answers to send back.
struct TReceived {
    std::string Data;
    std::string Answers;
};

// Takes negotiation out of the received byte stream and answers it: the server's offer to suppress
// go-ahead is accepted, the request to report the terminal type agreed to and the type reported,
// every other option refused. A request is answered only when it changes what was agreed, so two
// sides that repeat themselves never answer each other in a loop. A sequence may be split across reads.
class TNegotiationFilter {
public:
    TReceived Feed(std::string_view bytes);

private:
    enum class TState { Data, Command, Option, Sub, SubCommand };
    // What was agreed about an option, by the server (its WILL) and by the client (its WILL).
    struct TOptionState {
        bool ServerWill = false;
        bool ClientWill = false;
        bool ServerRefused = false;  // a DONT was sent: the same offer again gets no answer
        bool ClientRefused = false;  // a WONT was sent: the same request again gets no answer
    };
    // A subnegotiation longer than this is not ours to answer: the rest of it is dropped.
    static constexpr size_t kSubnegotiationLimit = 256;

    void Command(uint8_t verb, uint8_t option, std::string& answers);
    void EndSubnegotiation(std::string& answers);

    TState state_ = TState::Data;
    uint8_t verb_ = 0;
    std::string sub_;
    TOptionState options_[256];
};

// The bytes that go on the wire for `text`: every byte 255 doubled, nothing added (no line end).
std::string EncodeForSending(std::string_view text);

// The texts of a session: the log (every data byte since the connection was made) and the last
// response (every data byte since the last send). What is sent never enters either.
class TTranscript {
public:
    void Clear();
    void Received(std::string_view data);
    void Sent() { lastResponse_.clear(); }
    const std::string& SessionLog() const { return sessionLog_; }
    const std::string& LastResponse() const { return lastResponse_; }

private:
    std::string sessionLog_;
    std::string lastResponse_;
};

// An awaited text looked for in a last response that grows read by read: each call scans only what is
// new (with the overlap a text split across two reads needs). A response that got shorter (a send
// came between) is searched afresh.
class TAwaitedText {
public:
    explicit TAwaitedText(std::string text) : text_(std::move(text)) {}
    bool FoundIn(const std::string& response);

private:
    std::string text_;
    size_t searchedUpTo_ = 0;
};

// One session's protocol state: what a connection's socket hands in and what it must write out.
class TTelnetExchange {
public:
    // A new connection: a fresh negotiation and empty texts.
    void Start();
    // Bytes read from the server; returns the negotiation answers to write back.
    std::string Received(std::string_view bytes);
    // The bytes to write for `text`; the last response starts again.
    std::string Outgoing(std::string_view text);
    const TTranscript& Transcript() const { return transcript_; }

private:
    TNegotiationFilter filter_;
    TTranscript transcript_;
};

} // namespace telnet
