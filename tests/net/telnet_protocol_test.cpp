// The telnet protocol of a client session: negotiation taken out and answered, the send encoding, the session texts.
#include "net/telnet_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace telnet;

// Bytes from a list of values, for sequences that hold IAC and option codes.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    // The cast keeps the low eight bits, so 255 becomes the byte FF whether char is signed or not.
    // A 0 in the list is stored as a byte like the others and does not end the string.
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// The whole answer to a request for the terminal type: the subnegotiation is opened, the name
// follows as bare text, and IAC SE closes it.
std::string TerminalTypeReport()
{
    return Bytes({kIac, kSb, kTerminalType, kTerminalTypeIs}) + "KOLVEX" + Bytes({kIac, kSe});
}

// One conversation with the filter. The reads show where the network cut the bytes; the results
// are joined, so a case does not say which read a byte or an answer came out of.
struct FilterCase {
    const char* what;
    std::vector<std::string> reads;  // handed to one filter in turn
    std::string data;                // every read's data, joined
    std::string answers;             // every read's answers, joined
};

TEST(TelnetNegotiationFilter, TakesNegotiationOutAndAnswersIt)
{
    // Two options this client takes no part in. An offer of one is answered with DONT, a request
    // for one with WONT.
    const int echo = 1;
    const int windowSize = 31;
    // The cases lean on state that the filter keeps per option. A request that changes nothing
    // gets no second answer, which keeps two sides from answering each other without end; a
    // withdrawal is acknowledged only if the option was agreed. The terminal type is reported only
    // after its DO was accepted. A command may be cut at any byte: IAC at the end of one read and
    // IAC at the start of the next still make one data byte 255.
    const std::vector<FilterCase> cases = {
        {"plain data passes", {"login: "}, "login: ", ""},
        {"IAC IAC is a data byte 255", {Bytes({'a', kIac, kIac, 'b'})}, Bytes({'a', 255, 'b'}), ""},
        {"the server's suppress go-ahead is accepted", {Bytes({kIac, kWill, kSuppressGoAhead})}, "",
         Bytes({kIac, kDo, kSuppressGoAhead})},
        {"the terminal type is agreed to", {Bytes({kIac, kDo, kTerminalType})}, "", Bytes({kIac, kWill, kTerminalType})},
        {"another option offered is refused", {Bytes({kIac, kWill, echo})}, "", Bytes({kIac, kDont, echo})},
        {"another option asked for is refused", {Bytes({kIac, kDo, windowSize})}, "", Bytes({kIac, kWont, windowSize})},
        {"the terminal type is reported once agreed",
         {Bytes({kIac, kDo, kTerminalType, kIac, kSb, kTerminalType, kTerminalTypeSend, kIac, kSe})}, "",
         Bytes({kIac, kWill, kTerminalType}) + TerminalTypeReport()},
        {"the terminal type is not reported before it was agreed",
         {Bytes({kIac, kSb, kTerminalType, kTerminalTypeSend, kIac, kSe})}, "", ""},
        {"another subnegotiation is dropped with its IAC IAC",
         {Bytes({'x', kIac, kSb, windowSize, 0, kIac, kIac, 0, 24, kIac, kSe, 'y'})}, "xy", ""},
        {"a repeated request is answered once",
         {Bytes({kIac, kDo, windowSize, kIac, kDo, windowSize, kIac, kWill, echo, kIac, kWill, echo,
                 kIac, kWill, kSuppressGoAhead, kIac, kWill, kSuppressGoAhead, kIac, kDo, kTerminalType, kIac, kDo, kTerminalType})},
         "", Bytes({kIac, kWont, windowSize, kIac, kDont, echo, kIac, kDo, kSuppressGoAhead, kIac, kWill, kTerminalType})},
        {"withdrawing an agreed option is acknowledged, an unagreed one is not",
         {Bytes({kIac, kWill, kSuppressGoAhead, kIac, kWont, kSuppressGoAhead, kIac, kWont, echo,
                 kIac, kDo, kTerminalType, kIac, kDont, kTerminalType, kIac, kDont, windowSize})},
         "", Bytes({kIac, kDo, kSuppressGoAhead, kIac, kDont, kSuppressGoAhead, kIac, kWill, kTerminalType,
                    kIac, kWont, kTerminalType})},
        {"two-byte commands vanish", {Bytes({'a', kIac, 241, 'b', kIac, 249, 'c', kIac, kSe})}, "abc", ""},
        {"a command split after IAC", {Bytes({'a', kIac}), Bytes({kIac, 'b'})}, Bytes({'a', 255, 'b'}), ""},
        {"a command split before its option", {Bytes({'a', kIac, kDo}), Bytes({kTerminalType, 'b'})}, "ab",
         Bytes({kIac, kWill, kTerminalType})},
        {"a subnegotiation split across three reads",
         {Bytes({kIac, kDo, kTerminalType, kIac, kSb}), Bytes({kTerminalType, kTerminalTypeSend, kIac}), Bytes({kSe, 'z'})},
         "z", Bytes({kIac, kWill, kTerminalType}) + TerminalTypeReport()},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh filter per case but one for all its reads, as a half-received command has to be
        // remembered from one call to the next.
        TNegotiationFilter filter;
        std::string data;
        std::string answers;
        for (const std::string& read : c.reads) {
            const TReceived received = filter.Feed(read);
            data += received.Data;
            answers += received.Answers;
        }
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(TelnetNegotiationFilter, AnEndlessSubnegotiationStaysBounded)
{
    TNegotiationFilter filter;
    // The option is agreed first, so a missing answer later cannot be put down to a missing
    // agreement. The subnegotiation is left open on purpose.
    filter.Feed(Bytes({kIac, kDo, kTerminalType, kIac, kSb, kTerminalType, kTerminalTypeSend}));
    // A mebibyte without IAC SE still belongs to the open subnegotiation, so none of it may show
    // up as data.
    const TReceived flood = filter.Feed(std::string(1 << 20, 'q'));
    EXPECT_EQ(flood.Data, "");
    // The overlong request is not one this client answers; data after it passes again.
    const TReceived end = filter.Feed(Bytes({kIac, kSe, 'k'}));
    EXPECT_EQ(end.Answers, "");
    EXPECT_EQ(end.Data, "k");
}

TEST(TelnetEncoding, DoublesEveryByte255AndAddsNothing)
{
    EXPECT_EQ(EncodeForSending("user"), "user");
    EXPECT_EQ(EncodeForSending(""), "");
    // A single 255 would be read as the start of a command at the other end. Three of them in four
    // bytes make seven bytes.
    EXPECT_EQ(EncodeForSending(Bytes({255, 'a', 255, 255})), Bytes({255, 255, 'a', 255, 255, 255, 255}));
    // Line ends pass unchanged; the caller has to supply the CRLF itself.
    EXPECT_EQ(EncodeForSending("a\r\n"), "a\r\n");
}

// The found list needs one entry per read, since both are walked with the same index.
struct AwaitCase {
    const char* what;
    std::string text;
    std::vector<std::string> reads;  // the response grows by each in turn; "" as a read: a send started it again
    std::vector<bool> found;         // after each read
};

TEST(TelnetAwaitedText, IsFoundWhereverTheReadsCutIt)
{
    // In "aab" the first "a" is a false start, and the match has to begin again at the second. In
    // the case with six x the response shrinks to nothing and then grows to two bytes; a search
    // position remembered from the longer text would lie past its end. A hit is not kept either:
    // after a send the text has to arrive anew.
    const std::vector<AwaitCase> cases = {
        {"in one read", "$ ", {"abc$ "}, {true}},
        {"split across two reads", "Password: ", {"Pass", "word: more"}, {false, true}},
        {"split across three reads", "abc", {"xa", "b", "cx"}, {false, false, true}},
        {"one byte at a time", "ab", {"a", "a", "b"}, {false, false, true}},
        {"only a prefix arrived", "login:", {"log", "in"}, {false, false}},
        {"gone after a send", "ok", {"ok", "", "o"}, {true, false, false}},
        {"after a send in a shorter response", "ok", {"xxxxxx", "", "ok"}, {false, false, true}},
        {"an empty text is there at once", "", {"a"}, {true}},
    };
    for (const AwaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One object lives through all reads of a case, so whatever it remembers between calls is
        // tested as well.
        TAwaitedText awaited(c.text);
        std::string response;
        for (size_t index = 0; index < c.reads.size(); ++index) {
            if (c.reads[index].empty()) response.clear();
            else response += c.reads[index];
            // It is handed the whole response so far, not just the newest read.
            EXPECT_EQ(awaited.FoundIn(response), c.found[index]) << "after read " << index;
        }
    }
}

TEST(TelnetExchange, KeepsTheLogAndTheResponseSinceTheLastSend)
{
    TTelnetExchange exchange;
    exchange.Start();
    // The return value is what must be sent back to the server; the data part goes into the two
    // texts instead.
    EXPECT_EQ(exchange.Received(Bytes({kIac, kWill, kSuppressGoAhead}) + "login: "), Bytes({kIac, kDo, kSuppressGoAhead}));
    // Returns the bytes to send and empties the last response, while the session log runs on.
    EXPECT_EQ(exchange.Outgoing("bob\r\n"), "bob\r\n");
    EXPECT_EQ(exchange.Transcript().LastResponse(), "");
    exchange.Received("Pass");
    exchange.Received("word: more");
    // Two reads are joined without a gap, and "login: " from before the send is gone.
    EXPECT_EQ(exchange.Transcript().LastResponse(), "Password: more");
    EXPECT_EQ(exchange.Transcript().SessionLog(), "login: Password: more");
    // What is sent (a password too) never enters the texts.
    exchange.Outgoing("secret\r\n");
    EXPECT_EQ(exchange.Transcript().SessionLog().find("secret"), std::string::npos);
    // A new connection starts both texts and the negotiation afresh.
    exchange.Start();
    EXPECT_EQ(exchange.Transcript().SessionLog(), "");
    // Within one connection a repeated offer gets no answer, so this second answer proves that the
    // agreed options were forgotten.
    EXPECT_EQ(exchange.Received(Bytes({kIac, kWill, kSuppressGoAhead})), Bytes({kIac, kDo, kSuppressGoAhead}));
}

} // namespace
