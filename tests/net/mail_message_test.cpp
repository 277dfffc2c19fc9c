// Tests of mail messages: encodings, building, cutting into parts, and the safe names of attachments.
#include "net/mail_message.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace mail_message;
using Texts = std::vector<std::string>;

struct TNameCase {
    std::string ServerName;
    std::optional<std::string> Saved;
};

class SafeNames : public testing::TestWithParam<TNameCase> {};

TEST_P(SafeNames, KeepOnlyAPlainLastPart)
{
    EXPECT_EQ(SafeAttachmentName(GetParam().ServerName), GetParam().Saved) << GetParam().ServerName;
}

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
    const std::vector<std::pair<std::string, std::string>> known = {
        {"", ""}, {"f", "Zg==\r\n"}, {"fo", "Zm8=\r\n"}, {"foo", "Zm9v\r\n"}, {"foob", "Zm9vYg==\r\n"}};
    for (const auto& [plain, encoded] : known) {
        EXPECT_EQ(EncodeBase64(plain), encoded);
        EXPECT_EQ(DecodeBase64(encoded), plain);
    }
    std::string bytes;
    for (int i = 0; i < 256 * 3; ++i) bytes += static_cast<char>(i % 256);
    const std::string encoded = EncodeBase64(bytes);
    size_t lineStart = 0;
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
    const std::string text = std::string(200, 'x') + " = \xE9t\xE9 \r\ntrailing blank \r\n\tlast";
    const std::string encoded = EncodeQuotedPrintable(text);
    EXPECT_EQ(DecodeQuotedPrintable(encoded), text);
    size_t lineStart = 0;
    for (size_t end = encoded.find("\r\n"); end != std::string::npos; end = encoded.find("\r\n", lineStart)) {
        EXPECT_LE(end - lineStart, 76u);
        EXPECT_NE(encoded[end - 1], ' ') << "a blank before a line break is lost by mail relays";
        lineStart = end + 2;
    }
}

TEST(AddressLists, SplitAtSemicolonsAndCommas)
{
    EXPECT_EQ(SplitAddressList("a@x.org; b@y.org,c@z.org"), (Texts{"a@x.org", "b@y.org", "c@z.org"}));
    EXPECT_EQ(SplitAddressList(" ;a@x.org;;"), (Texts{"a@x.org"}));
    EXPECT_EQ(SplitAddressList(""), Texts{});
    EXPECT_EQ(SplitAddressList("a@x.org\r\nRCPT TO:<b@y.org>"), (Texts{"a@x.org RCPT TO:<b@y.org>"}));
}

TOutgoingMail SampleMail()
{
    TOutgoingMail mail;
    mail.SenderName = "Ann Smith";
    mail.SenderAddress = "ann@example.org";
    mail.To = {"bob@example.org", "carl@example.org"};
    mail.Cc = {"dora@example.org"};
    mail.Subject = "Quarterly figures";
    mail.Body = "Hello Bob,\nthe figures are attached.\n.\nAnn";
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
    ASSERT_GE(headers.size(), expected.size());
    EXPECT_EQ(Texts(headers.begin(), headers.begin() + static_cast<ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(message.find("Disposition-Notification-To"), std::string::npos);

    const std::vector<TMailPart> parts = ParseParts(message);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0].IsText());
    EXPECT_EQ(parts[0].Body, "Hello Bob,\r\nthe figures are attached.\r\n.\r\nAnn");
    EXPECT_EQ(parts[1].FileName, "figures.bin");
    EXPECT_EQ(parts[1].Body, std::string("\x00\x01\xFF\r\n--", 7));
    EXPECT_EQ(parts[2].FileName, "notes.txt");
    EXPECT_EQ(parts[2].Body, "first\r\nsecond\r\n");
}

TEST(BuiltMessages, ScriptTextCannotAddHeaderLines)
{
    TOutgoingMail mail = SampleMail();
    mail.Subject = "Hi\r\nBcc: eve@example.org";
    mail.SenderName = "Ann\nX-Injected: 1";
    mail.To = {"bob@example.org\r\nX-Other: 2"};
    mail.Receipt = true;
    const Texts headers = HeaderLines(BuildMessage(mail));
    for (const std::string& line : headers) {
        EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Injected:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Other:", 0), 0u) << line;
    }
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Subject: Hi Bcc: eve@example.org"), headers.end());
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Disposition-Notification-To: Ann X-Injected: 1 <ann@example.org>"),
              headers.end());
}

TEST(BuiltMessages, AnEmptySenderNameIsTheDefaultUser)
{
    TOutgoingMail mail = SampleMail();
    mail.SenderName.clear();
    EXPECT_EQ(SenderText(mail), "Tavrix User <ann@example.org>");
}

struct TPartsCase {
    std::string Name;
    std::string Message;
    Texts Expected;  // "type|file name|body" per part
};

class ReceivedParts : public testing::TestWithParam<TPartsCase> {};

TEST_P(ReceivedParts, AreCutAndDecoded)
{
    Texts parts;
    for (const TMailPart& part : ParseParts(GetParam().Message))
        parts.push_back(part.ContentType + "|" + part.FileName + "|" + part.Body);
    EXPECT_EQ(parts, GetParam().Expected);
}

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

TEST(MailDates, AreWrittenInTheMailForm)
{
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 6;
    moment.tm_wday = 0;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 7;
    EXPECT_EQ(MailDate(moment), "Sun, 6 Dec 2026 09:05:07 +0000");
}

}  // namespace
