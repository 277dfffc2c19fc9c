// A received mail message cut into its parts: every attachment name the program would save under (decoded
// from encoded words and RFC 2231 forms) is one Windows reads as a plain file in the mail folder, each part's
// body comes back through the encodings unchanged, the attachments sent again in a message the program builds
// read back the same, and any text written as a header's encoded words reads back the same.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "net/mail_header_text.h"
#include "net/mail_message.h"
#include "tests/fuzz/fuzz_support.h"

using namespace mail_message;

namespace {

void CheckEncodingsKeep(const std::string& body)
{
    FuzzCheck(DecodeBase64(EncodeBase64(body)) == body, "base64 gives the bytes back");
    FuzzCheck(DecodeQuotedPrintable(EncodeQuotedPrintable(body)) == body, "quoted-printable gives the text back");
}

// The input as header text: its encoded words and RFC 2231 forms decoded into no more characters than
// their bytes, and the input encoded as the program sends it decoded back.
void CheckHeaderTexts(std::string_view text)
{
    FuzzCheck(DecodeEncodedWords(text).size() <= text.size(), "encoded words decode into fewer characters");
    FuzzCheck(DecodeExtendedValue(text).size() <= text.size(), "an RFC 2231 value decodes into fewer characters");
    FuzzCheck(ToCodePage1252(text, "utf-8").size() <= text.size(), "UTF-8 reads into one character a sequence");
    const std::string line = OneLine(text);
    FuzzCheck(DecodeEncodedWords(EncodeHeaderText(line)) == line, "a header text reads back");
}

// The message the mail commands would send with these attachments.
std::string MessageWith(const std::vector<TAttachment>& attachments)
{
    TOutgoingMail mail;
    mail.SenderAddress = "fuzz@example.com";
    mail.To = {"to@example.com"};
    mail.Subject = "again";
    mail.Body = "The files again.";
    mail.Date = MailDate(std::tm{});
    mail.MessageId = "0001.fuzz@example.com";
    mail.Attachments = attachments;
    return BuildMessage(mail);
}

void CheckSentAgain(const std::vector<TAttachment>& attachments)
{
    const std::vector<TMailPart> parts = ParseParts(MessageWith(attachments));
    FuzzCheck(parts.size() == attachments.size() + 1, "a built message has the body and every attachment");
    for (size_t i = 0; i < attachments.size(); ++i) {
        FuzzCheck(parts[i + 1].FileName == attachments[i].FileName, "an attachment's name reads back");
        FuzzCheck(parts[i + 1].Body == attachments[i].Bytes, "an attachment's bytes read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckHeaderTexts(FuzzText(data, size));
    std::vector<TAttachment> attachments;
    for (const TMailPart& part : ParseParts(FuzzText(data, size))) {
        CheckEncodingsKeep(part.Body);
        if (!part.IsAttachment()) continue;
        const std::optional<std::string> name = SafeAttachmentName(part.FileName);
        if (!name) continue;
        FuzzCheck(IsSafeFolderEntryName(*name), "a saved attachment's name names a plain local file");
        attachments.push_back({*name, part.Body});
    }
    CheckSentAgain(attachments);
    return 0;
}
