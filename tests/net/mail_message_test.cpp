// Tests of mail messages: encodings, building, cutting into parts, and the safe names of attachments.
#include "net/mail_message.h"

#include "net/mail_header_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace mail_message;
using Texts = std::vector<std::string>;

// A name as a message may carry it, paired with the name an attachment may be saved under. Saved
// holds nothing where the name must be refused outright, which is a different result from an empty
// string.
struct TNameCase {
    std::string ServerName;
    std::optional<std::string> Saved;
};

class SafeNames : public testing::TestWithParam<TNameCase> {};

TEST_P(SafeNames, KeepOnlyAPlainLastPart)
{
    // The server name is printed on failure because the generated test names carry only an index.
    EXPECT_EQ(SafeAttachmentName(GetParam().ServerName), GetParam().Saved) << GetParam().ServerName;
}

// Both slash kinds cut a path, and only the part after the last one is judged: "a/.." leaves ".."
// and "folder\" leaves an empty part, so both are refused. A colon, wildcard, quote or control
// character refuses the name instead of being cut out, hence "C:evil.txt" gives nothing. Device
// names match without regard to case and up to the first dot: "aux.tar.gz" is refused, while
// "console.txt" and "COM0.txt" pass. In code page 1252 the bytes B9, B2 and B3 are superscript 1,
// 2 and 3; BC is the quarter sign, so it passes.
INSTANTIATE_TEST_SUITE_P(Names, SafeNames, testing::Values(
    TNameCase{"report.pdf", "report.pdf"},
    TNameCase{"..\\..\\evil.txt", "evil.txt"},
    TNameCase{"/etc/passwd", "passwd"},
    TNameCase{"C:\\Windows\\win.ini", "win.ini"},
    TNameCase{"..", std::nullopt},
    TNameCase{"a/..", std::nullopt},
    TNameCase{".", std::nullopt},
    TNameCase{"", std::nullopt},
    TNameCase{"folder\\", std::nullopt},
    TNameCase{"C:evil.txt", std::nullopt},
    TNameCase{"file.txt:stream", std::nullopt},
    TNameCase{"what?.txt", std::nullopt},
    TNameCase{"a*b", std::nullopt},
    TNameCase{"pipe|name", std::nullopt},
    TNameCase{"<x>", std::nullopt},
    TNameCase{"quote\".txt", std::nullopt},
    TNameCase{std::string("tab\tname"), std::nullopt},
    TNameCase{"CON", std::nullopt},
    TNameCase{"nul.txt", std::nullopt},
    TNameCase{"Com1.log", std::nullopt},
    TNameCase{"LPT9", std::nullopt},
    TNameCase{"COM0.txt", "COM0.txt"},
    TNameCase{"console.txt", "console.txt"},
    TNameCase{"aux.tar.gz", std::nullopt},
    // Windows cuts trailing dots and blanks, and reads superscript digits as port numbers.
    TNameCase{". ", std::nullopt},
    TNameCase{"dir/.. .", std::nullopt},
    TNameCase{"...", std::nullopt},
    TNameCase{"a.", "a."},
    TNameCase{"LPT\xB9", std::nullopt},
    TNameCase{"com\xB2.txt", std::nullopt},
    TNameCase{"COM\xB3", std::nullopt},
    TNameCase{"COM\xBC", "COM\xBC"}));

TEST(Base64, KnownTextsAndEveryByteRoundTrip)
{
    // The lengths 0 to 4 reach each padding: one byte left over gives two equals signs, two bytes
    // give one, and a full group of three gives none. An empty text encodes to nothing, not even a
    // line break, while other results end in CRLF.
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""}, {"f", "Zg==\r\n"}, {"fo", "Zm8=\r\n"}, {"foo", "Zm9v\r\n"}, {"foob", "Zm9vYg==\r\n"}};
    for (const auto& [plain, encoded] : known) {
        EXPECT_EQ(EncodeBase64(plain), encoded);
        EXPECT_EQ(DecodeBase64(encoded), plain);
    }
    std::string bytes;
    // Since 256 and 3 share no divisor, 768 bytes put each byte value once at each of the three
    // places in a base64 group. They encode to 1024 characters, so the encoder has to break lines.
    for (int i = 0; i < 256 * 3; ++i) bytes += static_cast<char>(i % 256);
    const std::string encoded = EncodeBase64(bytes);
    size_t lineStart = 0;
    // Measures the lines without their CRLF; 76 characters is the longest line MIME allows for
    // base64. The last line is measured too, because the encoder closes it with a line break.
    for (size_t end = encoded.find("\r\n"); end != std::string::npos; end = encoded.find("\r\n", lineStart)) {
        EXPECT_LE(end - lineStart, 76u);
        lineStart = end + 2;
    }
    EXPECT_EQ(DecodeBase64(encoded), bytes);
    // Line breaks and stray characters between the groups do not matter.
    EXPECT_EQ(DecodeBase64("Zm9v\nYm\r\nFy !"), "foobar");
}

TEST(QuotedPrintable, DecodesBytesSoftBreaksAndKeepsBrokenEscapes)
{
    // An equals sign before CRLF or a bare LF is a soft break and vanishes together with it.
    // Before two hex digits it stands for one byte, so "=3D" gives the sign itself. Anywhere else,
    // also as the last character, it stays as written, so that damaged text loses nothing. Line
    // breaks without the sign are real ones and remain.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"caf=E9", "caf\xE9"},
        {"a long line=\r\nwrapped", "a long linewrapped"},
        {"soft=\nbreak", "softbreak"},
        {"x=3Dy", "x=y"},
        {"lone = sign", "lone = sign"},
        {"bad=ZZ", "bad=ZZ"},
        {"end=", "end="},
        {"line one\r\nline two", "line one\r\nline two"}};
    for (const auto& [encoded, plain] : cases) EXPECT_EQ(DecodeQuotedPrintable(encoded), plain) << encoded;
}

TEST(QuotedPrintable, EncodedTextComesBackAndKeepsShortLines)
{
    // Each piece strains one rule: 200 letters force soft breaks, the equals sign has to be
    // escaped, the E9 bytes lie beyond ASCII, two blanks stand right before line breaks, and a tab
    // opens the last line.
    const std::string text = std::string(200, 'x') + " = \xE9t\xE9 \r\ntrailing blank \r\n\tlast";
    const std::string encoded = EncodeQuotedPrintable(text);
    EXPECT_EQ(DecodeQuotedPrintable(encoded), text);
    size_t lineStart = 0;
    for (size_t end = encoded.find("\r\n"); end != std::string::npos; end = encoded.find("\r\n", lineStart)) {
        EXPECT_LE(end - lineStart, 76u);
        // Looking one back is in range: the text starts with a letter, so no break can stand at
        // position 0. A soft break shows an equals sign here, and a blank at the end of a real
        // line has to be written as an escape.
        EXPECT_NE(encoded[end - 1], ' ') << "a blank before a line break is lost by mail relays";
        lineStart = end + 2;
    }
}

TEST(AddressLists, SplitAtSemicolonsAndCommas)
{
    // Both separators may be mixed in one list, and the blanks around an address are trimmed off.
    EXPECT_EQ(SplitAddressList("a@x.org; b@y.org,c@z.org"), (Texts{"a@x.org", "b@y.org", "c@z.org"}));
    // Empty entries are dropped, so leading, doubled and trailing separators add no recipient.
    EXPECT_EQ(SplitAddressList(" ;a@x.org;;"), (Texts{"a@x.org"}));
    EXPECT_EQ(SplitAddressList(""), Texts{});
    // A line break inside an address becomes one blank and does not separate entries. The text
    // after it therefore stays part of the first address and cannot reach a mail server as a
    // command line of its own.
    EXPECT_EQ(SplitAddressList("a@x.org\r\nRCPT TO:<b@y.org>"), (Texts{"a@x.org RCPT TO:<b@y.org>"}));
    // Separators inside a quoted name or angle brackets belong to the address.
    EXPECT_EQ(SplitAddressList("\"Smith, Ann\" <ann@x.org>; Bob <b;o@y.org>,\"a \\\" ; b\" <c@z.org>"),
              (Texts{"\"Smith, Ann\" <ann@x.org>", "Bob <b;o@y.org>", "\"a \\\" ; b\" <c@z.org>"}));
}

// One mailbox as a script may write it, the two fields it is parsed into, and the text made from
// those fields again. Name is expected without its quotes and escapes, and is empty for a bare
// address.
struct TMailboxCase {
    std::string Written;
    std::string Name;
    std::string Address;
    std::string HeaderText;  // as a To header writes it
};

class Mailboxes : public testing::TestWithParam<TMailboxCase> {};

TEST_P(Mailboxes, GiveTheEnvelopeTheAddressAndTheHeaderAnEncodedName)
{
    // Parsing and writing are checked on the same object, so HeaderText shows what survives the
    // way through both.
    const TMailbox mailbox = ParseMailbox(GetParam().Written);
    EXPECT_EQ(mailbox.Name, GetParam().Name);
    EXPECT_EQ(mailbox.Address, GetParam().Address);
    EXPECT_EQ(MailboxText(mailbox), GetParam().HeaderText);
}

// Quotes come back only where the name needs them: "Smith, Bob" holds a comma, which would split a
// header's list, while Bob Smith is written bare. A name beyond ASCII becomes an encoded word,
// with blanks as underscores and the address left outside it. Brackets around a lone address are
// dropped, but a closing bracket with no opening one is kept as part of the address.
INSTANTIATE_TEST_SUITE_P(Written, Mailboxes, testing::Values(
    TMailboxCase{"bob@example.org", "", "bob@example.org", "bob@example.org"},
    TMailboxCase{" <bob@example.org> ", "", "bob@example.org", "bob@example.org"},
    TMailboxCase{"Bob Smith <bob@example.org>", "Bob Smith", "bob@example.org", "Bob Smith <bob@example.org>"},
    TMailboxCase{"\"Smith, Bob\" <bob@example.org>", "Smith, Bob", "bob@example.org", "\"Smith, Bob\" <bob@example.org>"},
    TMailboxCase{"\"say \\\"hi\\\"\" <a@x.org>", "say \"hi\"", "a@x.org", "\"say \\\"hi\\\"\" <a@x.org>"},
    TMailboxCase{"J\xF6rg M\xFCller <j@x.org>", "J\xF6rg M\xFCller", "j@x.org", "=?windows-1252?Q?J=F6rg_M=FCller?= <j@x.org>"},
    TMailboxCase{"bob@example.org>", "", "bob@example.org>", "bob@example.org>"}));


// A complete mail for the tests to alter. Date and message id are fixed, so the header lines built
// from it can be compared as exact texts. Receipt is not set here.
TOutgoingMail SampleMail()
{
    TOutgoingMail mail;
    mail.SenderName = "Ann Smith";
    mail.SenderAddress = "ann@example.org";
    mail.To = {"bob@example.org", "carl@example.org"};
    mail.Cc = {"dora@example.org"};
    mail.Subject = "Quarterly figures";
    // Bare LF breaks show that building turns them into CRLF. The line with a lone dot would end a
    // message in SMTP; here it has to come back from the parts as a plain line.
    mail.Body = "Hello Bob,\nthe figures are attached.\n.\nAnn";
    // The length 7 is needed because the data starts with a zero byte, where a plain C string
    // would end. It closes with CRLF and two dashes, the way a boundary line begins, so a careless
    // cut would shorten it.
    mail.Attachments = {{"figures.bin", std::string("\x00\x01\xFF\r\n--", 7)}, {"notes.txt", "first\r\nsecond\r\n"}};
    mail.Date = "Wed, 16 Dec 2026 12:14:33 +0000";
    mail.MessageId = "20261216121433.1@example.org";
    return mail;
}

// The header lines of a message: up to its first empty line.
Texts HeaderLines(const std::string& message)
{
    Texts lines;
    size_t at = 0;
    // A break found right at the start of a line means that line is empty, which ends the headers.
    // In "A: 1\r\nB: 2\r\n\r\nx" breaks are found at 4 and 10; the next search starts at 12, finds
    // a break there and stops. Folded headers are not joined: each continuation is an entry of its
    // own.
    for (size_t end = message.find("\r\n"); end != std::string::npos && end != at; end = message.find("\r\n", at)) {
        lines.push_back(message.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(BuiltMessages, CarryTheHeadersAndComeBackAsTheirParts)
{
    const std::string message = BuildMessage(SampleMail());
    const Texts headers = HeaderLines(message);
    const Texts expected = {"From: Ann Smith <ann@example.org>",
                            "Reply-To: ann@example.org",
                            "To: bob@example.org, carl@example.org",
                            "Cc: dora@example.org",
                            "Subject: Quarterly figures",
                            "Date: Wed, 16 Dec 2026 12:14:33 +0000",
                            "Message-ID: <20261216121433.1@example.org>",
                            "X-Mailer: Drellan 10.1.02"};
    // Stops the test if there are too few lines, since the range below would otherwise run past
    // the end of the list.
    ASSERT_GE(headers.size(), expected.size());
    // Only the leading headers are compared, and their order counts; further headers may follow
    // them.
    EXPECT_EQ(Texts(headers.begin(), headers.begin() + static_cast<ptrdiff_t>(expected.size())), expected);
    // The sample asks for no receipt, so the header that requests one must be absent.
    EXPECT_EQ(message.find("Disposition-Notification-To"), std::string::npos);

    const std::vector<TMailPart> parts = ParseParts(message);
    // The body is the first part and the attachments follow in their order. The count has to hold
    // before the parts are indexed.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0].IsText());
    EXPECT_EQ(parts[0].Body, "Hello Bob,\r\nthe figures are attached.\r\n.\r\nAnn");
    EXPECT_EQ(parts[1].FileName, "figures.bin");
    // Equal length and bytes prove that the zero byte, the inner CRLF and the closing dashes
    // survive the transfer encoding and the cutting at boundaries.
    EXPECT_EQ(parts[1].Body, std::string("\x00\x01\xFF\r\n--", 7));
    EXPECT_EQ(parts[2].FileName, "notes.txt");
    EXPECT_EQ(parts[2].Body, "first\r\nsecond\r\n");
}

TEST(BuiltMessages, ScriptTextCannotAddHeaderLines)
{
    // The three altered fields come from a script and reach different headers. Subject and address
    // hold CRLF, the name a bare LF, as either could start a new line.
    TOutgoingMail mail = SampleMail();
    mail.Subject = "Hi\r\nBcc: eve@example.org";
    mail.SenderName = "Ann\nX-Injected: 1";
    mail.To = {"bob@example.org\r\nX-Other: 2"};
    // The receipt header repeats the sender's name, so asking for one takes the altered name
    // through a second header.
    mail.Receipt = true;
    const Texts headers = HeaderLines(BuildMessage(mail));
    for (const std::string& line : headers) {
        // Searching backwards from position 0 can match only at the start of the line. The same
        // words further inside a line are allowed, and the checks after the loop expect them
        // there.
        EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Injected:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Other:", 0), 0u) << line;
    }
    // The text is kept, with the whole line break turned into a single blank.
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Subject: Hi Bcc: eve@example.org"), headers.end());
    // The colon that came in with the name makes quotes necessary around it.
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Disposition-Notification-To: \"Ann X-Injected: 1\" <ann@example.org>"),
              headers.end());
}

TEST(BuiltMessages, AnEmptySenderNameIsTheDefaultUser)
{
    TOutgoingMail mail = SampleMail();
    mail.SenderName.clear();
    // Only the name is replaced; the address stays the one given.
    EXPECT_EQ(SenderText(mail), "Tavrix User <ann@example.org>");
}

// One received message and the parts expected from it. An empty Expected means that the message
// yields no parts at all.
struct TPartsCase {
    // Becomes the last piece of the test's name, so it has to be unique in the list and made of
    // letters and digits.
    std::string Name;
    std::string Message;
    Texts Expected;  // "type|file name|body" per part
};

class ReceivedParts : public testing::TestWithParam<TPartsCase> {};

TEST_P(ReceivedParts, AreCutAndDecoded)
{
    Texts parts;
    // Each part is joined into one text, so a failure prints type, name and body side by side. The
    // parts of a nested multipart are expected in this same flat list.
    for (const TMailPart& part : ParseParts(GetParam().Message))
        parts.push_back(part.ContentType + "|" + part.FileName + "|" + part.Body);
    EXPECT_EQ(parts, GetParam().Expected);
}

// Preamble and epilogue are dropped, and the line break before a boundary belongs to the boundary:
// "caf=E9" ends up without one. A part that names no type counts as text/plain. In a quoted name a
// backslash is removed before a quote but kept before other characters, so "..\..\evil.txt"
// arrives whole. "--bb" is no boundary although it starts with "--b". Without a closing boundary
// or a boundary parameter there are no parts.
INSTANTIATE_TEST_SUITE_P(Messages, ReceivedParts, testing::Values(
    TPartsCase{"NotMultipart", "Subject: x\r\nContent-Type: text/plain\r\n\r\nJust text\r\n", {}},
    TPartsCase{"LfOnlyNestedAndQuotedPrintable",
               "Content-Type: multipart/mixed;\n boundary=\"outer\"\n\npreamble\n--outer\n"
               "Content-Type: multipart/alternative; boundary=inner\n\n--inner\nContent-Type: text/plain\n"
               "Content-Transfer-Encoding: quoted-printable\n\ncaf=E9\n--inner\nContent-Type: text/html\n\n<b>x</b>\n"
               "--inner--\n--outer\nContent-Type: image/png; name=\"pic.png\"\nContent-Transfer-Encoding: base64\n\n"
               "iVBO\n--outer--\nepilogue\n",
               {"text/plain||caf\xE9", "text/html||<b>x</b>", "image/png|pic.png|\x89PN"}},
    TPartsCase{"FileNameWithSemicolonAndUpperCaseHeaders",
               "CONTENT-TYPE: Multipart/Mixed; BOUNDARY=b\r\n\r\n--b\r\n"
               "Content-Disposition: attachment; filename=\"a;b \\\"c\\\".txt\"\r\n\r\nbody\r\n--b--\r\n",
               {"text/plain|a;b \"c\".txt|body"}},
    TPartsCase{"BareBackslashesInAQuotedName",
               "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
               "Content-Disposition: attachment; filename=\"..\\..\\evil.txt\"\r\n\r\nx\r\n--b--\r\n",
               {"text/plain|..\\..\\evil.txt|x"}},
    TPartsCase{"BoundaryLookalikeInsideAPart",
               "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\n--bb is not one\r\n--b--\r\n",
               {"text/plain||--bb is not one"}},
    TPartsCase{"NoClosingBoundary", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\ncut off", {}},
    TPartsCase{"MissingBoundaryParameter", "Content-Type: multipart/mixed\r\n\r\n--b\r\n\r\nx\r\n--b--\r\n", {}}),
    [](const testing::TestParamInfo<TPartsCase>& info) { return info.param.Name; });

// Header lines of one part, the file name they must decode to, and what the safety check makes of
// that decoded name.
struct TNamedPartCase {
    std::string Name;
    std::string Headers;   // the part's header lines
    std::string FileName;  // decoded into code page 1252
    std::optional<std::string> Saved;
};

class EncodedAttachmentNames : public testing::TestWithParam<TNamedPartCase> {};

TEST_P(EncodedAttachmentNames, AreDecodedAndThenCheckedForSafety)
{
    // Wraps the headers into a message with a single part, whose body is "x". Headers must not end
    // in a line break, as the one added here closes them and the next makes the empty line.
    const std::vector<TMailPart> parts = ParseParts("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n" +
                                                    GetParam().Headers + "\r\n\r\nx\r\n--b--\r\n");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].FileName, GetParam().FileName);
    // The check has to see the decoded name: "=?UTF-8?B?Q09O?=" hides the device name CON, and
    // "%5C" hides a backslash that makes a path.
    EXPECT_EQ(SafeAttachmentName(parts[0].FileName), GetParam().Saved);
}

// Blanks between two encoded words vanish, those before plain text stay. Continuations are joined
// by number, not by place, and only pieces marked with a star are percent-decoded, so "100%" keeps
// its sign. A character that code page 1252 lacks becomes one underscore: the omega, the four-byte
// character and the broken C3 give three. An unknown charset gives one per byte, here six. A word
// with an unknown encoding letter stays as text, and its question marks then get it refused.
INSTANTIATE_TEST_SUITE_P(Names, EncodedAttachmentNames, testing::Values(
    TNamedPartCase{"EncodedWordBase64", "Content-Type: application/pdf; name=\"=?UTF-8?B?UmVwb3J0LnBkZg==?=\"",
                   "Report.pdf", "Report.pdf"},
    TNamedPartCase{"EncodedWordQLatin1", "Content-Type: text/plain; name=\"=?iso-8859-1?q?caf=E9_1.txt?=\"",
                   "caf\xE9 1.txt", "caf\xE9 1.txt"},
    TNamedPartCase{"EncodedWordsAndText", "Content-Disposition: attachment; filename=\"=?UTF-8?Q?a?= \t=?UTF-8?Q?b?= c.txt\"",
                   "ab c.txt", "ab c.txt"},
    TNamedPartCase{"ExtendedUtf8", "Content-Disposition: attachment; filename*=UTF-8''%C3%A9t%C3%A9%20%E2%82%AC.txt",
                   "\xE9t\xE9 \x80.txt", "\xE9t\xE9 \x80.txt"},
    TNamedPartCase{"ExtendedWithLanguage", "Content-Disposition: attachment; filename*=iso-8859-1'fr'r%E9sum%E9.doc",
                   "r\xE9sum\xE9.doc", "r\xE9sum\xE9.doc"},
    TNamedPartCase{"ExtendedBeatsPlain",
                   "Content-Disposition: attachment; filename=\"old.txt\"; filename*=UTF-8''new.txt", "new.txt", "new.txt"},
    TNamedPartCase{"Continuations",
                   "Content-Disposition: attachment;\r\n filename*1=\" part.txt\";\r\n filename*0*=UTF-8''caf%C3%A9",
                   "caf\xE9 part.txt", "caf\xE9 part.txt"},
    TNamedPartCase{"LiteralContinuations", "Content-Disposition: attachment; filename*0=\"100%\"; filename*1=\" sure.txt\"",
                   "100% sure.txt", "100% sure.txt"},
    TNamedPartCase{"MissingCharacters", "Content-Disposition: attachment; filename*=UTF-8''%CE%A9%F0%9F%98%80%C3.txt",
                   "___.txt", "___.txt"},
    TNamedPartCase{"UnknownCharset", "Content-Type: text/plain; name=\"=?koi8-r?B?8NLJ18XU?=.txt\"", "______.txt",
                   "______.txt"},
    TNamedPartCase{"BrokenWordStays", "Content-Type: text/plain; name=\"=?UTF-8?X?abc?=\"", "=?UTF-8?X?abc?=",
                   std::nullopt},
    TNamedPartCase{"DecodedPathKeepsItsLastPart",
                   "Content-Disposition: attachment; filename*=UTF-8''..%5C..%5Cevil.txt", "..\\..\\evil.txt", "evil.txt"},
    TNamedPartCase{"DecodedDeviceName", "Content-Type: text/plain; name=\"=?UTF-8?B?Q09O?=\"", "CON", std::nullopt},
    TNamedPartCase{"DecodedLineBreak", "Content-Disposition: attachment; filename*=UTF-8''a%0D%0Ab.txt", "a\r\nb.txt",
                   std::nullopt}),
    [](const testing::TestParamInfo<TNamedPartCase>& info) { return info.param.Name; });

TEST(EncodedWords, EveryByteOfALineComesBackInWordsOfTheStandardLength)
{
    // The opening looks like an encoded word. Left as it is, it could be taken for one when read
    // back, so it has to be encoded too.
    std::string text = "=?not a word?= ";
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n') text += static_cast<char>(c);
    const std::string encoded = EncodeHeaderText(text);
    size_t start = 0;
    // Words are parted by CRLF and a blank. The last has no separator after it, so the loop is
    // bounded by start and not by end.
    for (size_t end = encoded.find("\r\n "); start <= encoded.size(); end = encoded.find("\r\n ", start)) {
        // As a length, npos takes the rest of the text, which is the last word.
        const std::string word = encoded.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_LE(word.size(), 75u) << word;
        EXPECT_EQ(word.rfind("=?windows-1252?Q?", 0), 0u) << word;
        // Needed because npos + 3 would wrap round to 2, and the loop would walk over the words
        // again.
        if (end == std::string::npos) break;
        start = end + 3;
    }
    // Decoding has to drop the folds between the words, while blanks inside them come back as
    // text.
    EXPECT_EQ(DecodeEncodedWords(encoded), text);
    EXPECT_EQ(EncodeHeaderText("Plain subject (1)"), "Plain subject (1)");
}

TEST(BuiltMessages, EncodeTextsBeyondAsciiAndReadTheirNamesBack)
{
    TOutgoingMail mail = SampleMail();
    // The literal is split because a hex escape takes in every hex digit after it: an "e" written
    // directly after E9 would be read as a part of the number. The subject below is split for the
    // same reason.
    mail.SenderName = "Ren\xE9" "e";
    mail.To = {"J\xF6rg <joerg@example.org>", "\"Smith, Bob\" <bob@example.org>"};
    mail.Subject = "Gr\xFC\xDF" "e \x80 100";
    // 75 characters, or 77 once E9 is written as "%E9". Together with the parameter name and
    // charset this no longer fits into a line of 78.
    const std::string longName = std::string(70, 'n') + "\xE9.txt";
    mail.Attachments = {{"caf\xE9.txt", "coffee"}, {longName, "long"}, {"plain.txt", "plain"}};
    const std::string message = BuildMessage(mail);
    const Texts headers = HeaderLines(message);
    // Only the display name is encoded, never the address. "Smith, Bob" is plain ASCII, so quotes
    // are enough for it.
    for (const char* expected : {"From: =?windows-1252?Q?Ren=E9e?= <ann@example.org>",
                                 "To: =?windows-1252?Q?J=F6rg?= <joerg@example.org>, \"Smith, Bob\" <bob@example.org>",
                                 "Subject: =?windows-1252?Q?Gr=FC=DFe_=80_100?="})
        EXPECT_NE(std::find(headers.begin(), headers.end(), expected), headers.end()) << expected;
    // A name beyond ASCII takes the extended form with its charset; a plain one keeps the ordinary
    // quoted form.
    EXPECT_NE(message.find("Content-Disposition: attachment; filename*=windows-1252''caf%E9.txt\r\n"), std::string::npos);
    EXPECT_NE(message.find("Content-Disposition: attachment; filename=\"plain.txt\"\r\n"), std::string::npos);
    EXPECT_NE(message.find(";\r\n filename*1*="), std::string::npos) << "a long name goes on in continuations";
    for (size_t start = 0, end = message.find("\r\n"); end != std::string::npos; start = end + 2, end = message.find("\r\n", start)) {
        const std::string line = message.substr(start, end - start);
        // The leading blank marks a folded parameter line; other lines of the message are not
        // measured here.
        if (line.rfind(" name*", 0) == 0 || line.rfind(" filename*", 0) == 0) {
            EXPECT_LE(line.size(), 78u) << line;
        }
    }

    const std::vector<TMailPart> parts = ParseParts(message);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1].FileName, "caf\xE9.txt");
    // Shows that the continuations are joined again into the very name that was split.
    EXPECT_EQ(parts[2].FileName, longName);
    EXPECT_EQ(parts[3].FileName, "plain.txt");
}

TEST(MailDates, AreWrittenInTheMailForm)
{
    std::tm moment{};
    // Years count from 1900 and months from 0, so 11 is December; weekday 0 is Sunday.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 6;
    moment.tm_wday = 0;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 7;
    // The day has no leading zero, while hours, minutes and seconds are filled up to two digits.
    // The zone is written as +0000, so the fields have to hold UTC.
    EXPECT_EQ(MailDate(moment), "Sun, 6 Dec 2026 09:05:07 +0000");
}

}  // namespace
