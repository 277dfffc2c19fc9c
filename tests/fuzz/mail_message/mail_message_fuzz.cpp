// A received mail message cut into its parts: every attachment name the program would save under is one
// Windows reads as a plain file in the mail folder, each part's body comes back through the encodings
// unchanged, and the attachments sent again in a message the program builds read back the same.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "net/mail_message.h"
#include "tests/fuzz/fuzz_support.h"

using namespace mail_message;

namespace {

void CheckEncodingsKeep(const std::string& body)
{
    FuzzCheck(DecodeBase64(EncodeBase64(body)) == body, "base64 gives the bytes back");
    FuzzCheck(DecodeQuotedPrintable(EncodeQuotedPrintable(body)) == body, "quoted-printable gives the text back");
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
