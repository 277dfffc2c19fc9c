// Bytes from a telnet server through the client's negotiation: the answers are whole IAC commands the
// client may send (an option verb and its option, or the terminal type report), the stream cut in two
// reads (at a place the first byte chooses) gives the same data and answers as in one, the session texts
// hold the data, and what the client sends reads back as the same text with nothing to answer.
#include <string>
#include <string_view>

#include "net/telnet_protocol.h"
#include "tests/fuzz/fuzz_support.h"

using namespace telnet;

namespace {

bool IsOptionVerb(uint8_t byte) { return byte == kWill || byte == kWont || byte == kDo || byte == kDont; }

// The length of the answer at the start of `answers`, or 0 when it is no answer the client sends.
size_t AnswerLength(std::string_view answers)
{
    if (answers.size() < 3 || static_cast<uint8_t>(answers[0]) != kIac) return 0;
    if (IsOptionVerb(static_cast<uint8_t>(answers[1]))) return 3;
    std::string report{static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kTerminalType),
                       static_cast<char>(kTerminalTypeIs)};
    report += kTerminalName;
    report += static_cast<char>(kIac);
    report += static_cast<char>(kSe);
    return answers.starts_with(report) ? report.size() : 0;
}

bool AreWholeAnswers(std::string_view answers)
{
    while (!answers.empty()) {
        const size_t length = AnswerLength(answers);
        if (length == 0) return false;
        answers.remove_prefix(length);
    }
    return true;
}

void CheckSplitReads(std::string_view bytes, const TReceived& whole)
{
    const size_t cut = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]) % (bytes.size() + 1);
    TNegotiationFilter filter;
    const TReceived first = filter.Feed(bytes.substr(0, cut));
    const TReceived second = filter.Feed(bytes.substr(cut));
    FuzzCheck(first.Data + second.Data == whole.Data, "two reads give the data of one");
    FuzzCheck(first.Answers + second.Answers == whole.Answers, "two reads give the answers of one");
}

void CheckExchange(std::string_view bytes, const TReceived& whole)
{
    TTelnetExchange exchange;
    exchange.Start();
    FuzzCheck(exchange.Received(bytes) == whole.Answers, "the session answers as its filter does");
    FuzzCheck(exchange.Transcript().SessionLog() == whole.Data, "the session log holds the data");
    FuzzCheck(exchange.Transcript().LastResponse() == whole.Data, "the last response holds the data");
    const std::string sent = exchange.Outgoing(whole.Data);
    FuzzCheck(exchange.Transcript().LastResponse().empty(), "a send starts the last response again");
    const TReceived echoed = TNegotiationFilter().Feed(sent);
    FuzzCheck(echoed.Data == whole.Data && echoed.Answers.empty(), "sent text reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = FuzzText(data, size);
    const TReceived whole = TNegotiationFilter().Feed(bytes);
    FuzzCheck(AreWholeAnswers(whole.Answers), "answers are whole IAC commands");
    FuzzCheck(whole.Data.size() <= bytes.size(), "data is never longer than what arrived");
    CheckSplitReads(bytes, whole);
    CheckExchange(bytes, whole);
    return 0;
}
