// The telnet protocol of a client session: the negotiation filter, the send encoding and the session texts.
#include "net/telnet_protocol.h"


namespace telnet {

namespace {

// Each received byte runs through a state machine that either collects it as data or treats it as
// part of a command, and commands may add answers for the caller to write back. The parser state,
// the pending verb, the partial subnegotiation and the per-option flags stay in the filter between
// calls, so reads may end anywhere. Data then goes into both transcript texts, where the wait
// search looks for its text. Start has to come before a new connection's bytes, or a half-read
// sequence and old agreements would carry over.
void AppendCommand(std::string& answers, uint8_t verb, uint8_t option)
{
    answers += static_cast<char>(kIac);
    answers += static_cast<char>(verb);
    answers += static_cast<char>(option);
}

std::string TerminalTypeReport()
{
    // The braces list single characters because kTerminalTypeIs is 0, which would end a C string
    // early. The whole report is 12 bytes: 255 250 24 0, the six letters of the name, 255 240.
    std::string report{static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kTerminalType),
                       static_cast<char>(kTerminalTypeIs)};
    report += kTerminalName;
    report += static_cast<char>(kIac);
    report += static_cast<char>(kSe);
    return report;
}

} // namespace

TReceived TNegotiationFilter::Feed(std::string_view bytes)
{
    TReceived received;
    for (const char ch : bytes) {
        // Where char is signed, byte 255 reads as -1 and would never equal kIac without this cast.
        const auto byte = static_cast<uint8_t>(ch);
        switch (state_) {
        case TState::Data:
            if (byte == kIac) state_ = TState::Command;
            else received.Data += ch;
            break;
        case TState::Command:
            // A doubled 255 is one data byte: 65 255 255 66 gives the three data bytes 65 255 66.
            if (byte == kIac) {
                received.Data += ch;
                state_ = TState::Data;
            } else if (byte == kWill || byte == kWont || byte == kDo || byte == kDont) {
                verb_ = byte;
                state_ = TState::Option;
            } else if (byte == kSb) {
                sub_.clear();
                state_ = TState::Sub;
            } else {
                state_ = TState::Data;  // NOP, GA, a stray SE and the other two-byte commands
            }
            break;
        case TState::Option:
            Command(verb_, byte, received.Answers);
            state_ = TState::Data;
            break;
        case TState::Sub:
            // Bytes past the limit are dropped but still scanned, so the closing IAC SE is found
            // and data resumes after it.
            if (byte == kIac) state_ = TState::SubCommand;
            else if (sub_.size() < kSubnegotiationLimit) sub_ += ch;
            break;
        case TState::SubCommand:
            if (byte == kSe) {
                EndSubnegotiation(received.Answers);
                state_ = TState::Data;
            } else {
                // IAC IAC is a data byte 255 of the subnegotiation; anything else is out of place and kept as such.
                if (byte == kIac && sub_.size() < kSubnegotiationLimit) sub_ += ch;
                state_ = TState::Sub;
            }
            break;
        }
    }
    return received;
}

void TNegotiationFilter::Command(uint8_t verb, uint8_t option, std::string& answers)
{
    TOptionState& state = options_[option];
    switch (verb) {
    case kWill:
        if (option == kSuppressGoAhead) {
            if (!state.ServerWill) AppendCommand(answers, kDo, option);
            state.ServerWill = true;
        } else if (!state.ServerRefused) {
            // WILL 1 is answered with 255 254 1. WONT does not clear the refusal, so a later WILL
            // 1 stays unanswered until a new filter is made.
            AppendCommand(answers, kDont, option);
            state.ServerRefused = true;
        }
        break;
    case kWont:
        // Only an option that was on is acknowledged; a WONT for one never accepted changes
        // nothing and gets no answer.
        if (state.ServerWill) AppendCommand(answers, kDont, option);
        state.ServerWill = false;
        break;
    case kDo:
        if (option == kTerminalType) {
            if (!state.ClientWill) AppendCommand(answers, kWill, option);
            state.ClientWill = true;
        } else if (!state.ClientRefused) {
            AppendCommand(answers, kWont, option);
            state.ClientRefused = true;
        }
        break;
    case kDont:
        if (state.ClientWill) AppendCommand(answers, kWont, option);
        state.ClientWill = false;
        break;
    }
}

void TNegotiationFilter::EndSubnegotiation(std::string& answers)
{
    const bool terminalTypeAsked = sub_.size() == 2 && static_cast<uint8_t>(sub_[0]) == kTerminalType &&
                                   static_cast<uint8_t>(sub_[1]) == kTerminalTypeSend;
    // The type is reported only after a DO has been answered with WILL; an earlier request is
    // dropped.
    if (terminalTypeAsked && options_[kTerminalType].ClientWill) answers += TerminalTypeReport();
    sub_.clear();
}

std::string EncodeForSending(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        encoded += ch;
        // A single 255 would be read by the server as the start of a command.
        if (static_cast<uint8_t>(ch) == kIac) encoded += ch;
    }
    return encoded;
}

void TTranscript::Clear()
{
    sessionLog_.clear();
    lastResponse_.clear();
}

void TTranscript::Received(std::string_view data)
{
    sessionLog_ += data;
    lastResponse_ += data;
}

bool TAwaitedText::FoundIn(const std::string& response)
{
    if (response.size() < searchedUpTo_) searchedUpTo_ = 0;
    const size_t overlap = text_.empty() ? 0 : text_.size() - 1;
    // With "login:" awaited and 10 bytes searched, the overlap is 5 and the search restarts at 5,
    // the earliest start of a match that reaches new byte 10. An empty text is found at once.
    const size_t from = searchedUpTo_ > overlap ? searchedUpTo_ - overlap : 0;
    searchedUpTo_ = response.size();
    return response.find(text_, from) != std::string::npos;
}

void TTelnetExchange::Start()
{
    filter_ = TNegotiationFilter();
    transcript_.Clear();
}

std::string TTelnetExchange::Received(std::string_view bytes)
{
    TReceived received = filter_.Feed(bytes);
    transcript_.Received(received.Data);
    // A member of a local is not moved implicitly on return, so std::move saves a copy.
    return std::move(received.Answers);
}

std::string TTelnetExchange::Outgoing(std::string_view text)
{
    // Cleared before the caller writes anything, so the reply to this text lands in an empty last
    // response.
    transcript_.Sent();
    return EncodeForSending(text);
}

} // namespace telnet
