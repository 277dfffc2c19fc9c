// Internet mail messages as the mail commands send and save them: building a MIME message with attachments,
// cutting a received one into its parts, the transfer encodings, and the safe local name of an attachment.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mail_message {

// The mailer name every sent message carries.
inline constexpr const char* kMailer = "Drellan 10.1.02";

// The addresses of a list written with ";" or "," between them (not those inside a quoted name or angle
// brackets), each trimmed; empty ones are dropped.
std::vector<std::string> SplitAddressList(std::string_view list);
// An address as a script writes it: "address", "<address>", "Name <address>" or "\"Name\" <address>".
struct TMailbox {
    std::string Name;     // empty for none
    std::string Address;  // what the envelope carries
};
TMailbox ParseMailbox(std::string_view written);
// A mailbox as an address header writes it: the address alone without a name, else the name (in quotes when
// it holds a character with a meaning in addresses, encoded words beyond ASCII) and the address in angle brackets.
std::string MailboxText(const TMailbox& mailbox);
// A header value (or an envelope address) from script text on one line: every run of CR and LF
// becomes one blank, so no text can start a header or a protocol command of its own.
std::string OneLine(std::string_view value);

// Base64 in lines of 76 characters, each ended by CR LF.
std::string EncodeBase64(std::string_view bytes);
// Decodes base64, skipping line breaks and any character outside the alphabet; stops at the padding.
std::string DecodeBase64(std::string_view text);
// Quoted-printable with CR LF line breaks kept as hard breaks and lines kept below 77 characters.
std::string EncodeQuotedPrintable(std::string_view text);
// Decodes quoted-printable: "=XX" bytes and soft line breaks ("=" at a line's end); a lone "=" stays.
std::string DecodeQuotedPrintable(std::string_view text);

// The date header's text of a moment in UTC ("Wed, 16 Dec 2026 12:14:33 +0000").
std::string MailDate(const std::tm& utc);

struct TAttachment {
    std::string FileName;  // the name the receiver sees (no folder part)
    std::string Bytes;
};

struct TOutgoingMail {
    std::string SenderName;     // an empty one goes out as "Tavrix User"
    std::string SenderAddress;
    std::vector<std::string> To;
    std::vector<std::string> Cc;  // blind copies never appear in the message
    std::string Subject;
    std::string Body;           // any line breaks; sent with CR LF
    bool Receipt = false;       // asks the receiver's program for a read receipt to the sender
    std::vector<TAttachment> Attachments;
    std::string Date;           // MailDate's text
    std::string MessageId;      // without the angle brackets
};

inline constexpr const char* kDefaultSenderName = "Tavrix User";

// The sender as the From header writes it: the name (or "Tavrix User") and the address in angle brackets.
std::string SenderText(const TOutgoingMail& mail);
// The whole message with CR LF line breaks: the headers (texts beyond ASCII as windows-1252 encoded words),
// then a multipart/mixed body holding the body text (quoted-printable) and each attachment (base64; a name
// beyond ASCII in RFC 2231's form).
std::string BuildMessage(const TOutgoingMail& mail);

// One leaf part of a received message, its body decoded.
struct TMailPart {
    std::string ContentType;  // lower case, without parameters; "text/plain" when the part names none
    std::string FileName;     // from the disposition's filename or the type's name, decoded into code page
                              // 1252 (RFC 2231 forms, encoded words); empty for none
    std::string Body;
    bool IsAttachment() const { return !FileName.empty(); }
    bool IsText() const { return FileName.empty() && ContentType.rfind("text/", 0) == 0; }
};

// The leaf parts of a multipart message in their order, nested multiparts walked into; a message that is
// not multipart has no parts (its text is the message itself).
std::vector<TMailPart> ParseParts(std::string_view message);

// The name under which an attachment named by a server may be saved: its last path part ("/" and "\"
// alike); none for an empty name or one of dots and blanks alone ("." and ".." among them), a name holding
// <>:"/\|?* or a control character, and a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 and COM or
// LPT with a superscript 1-3, with or without an extension).
std::optional<std::string> SafeAttachmentName(std::string_view serverName);

}  // namespace mail_message
