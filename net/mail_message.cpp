// Building and cutting MIME messages, the base64 and quoted-printable encodings, safe attachment names.
#include "net/mail_message.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

#include "net/local_file_names.h"
#include "net/mail_header_text.h"
#include "net/mail_text.h"

namespace mail_message {
namespace {

// A character's position is its 6-bit value: EncodeBase64 indexes the text, DecodeBase64 searches
// it, so the order must not change.
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of four, so a line ends exactly on a group; a full line carries 57 bytes.
constexpr size_t kBase64LineLength = 76;
// Quoted-printable lines stay below 76 characters plus the soft break's "=".
constexpr size_t kQuotedLineLength = 75;
// Nested multiparts deeper than this are not walked into (a hostile message cannot exhaust the stack).
constexpr int kMaxPartDepth = 16;

// Every line break (CR LF, lone CR, lone LF) as CR LF.
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // The LF of a pair is skipped so that it does not count as a second break; "\r\r\n"
            // still gives two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Cutting a received message ----

struct THeaders {
    // A repeated field is kept as a further entry, and Value returns the first of them, or an
    // empty text when there is none.
    std::vector<std::pair<std::string, std::string>> Fields;  // names in lower case, values unfolded
    std::string Value(std::string_view name) const
    {
        for (const auto& [fieldName, value] : Fields)
            if (fieldName == name) return value;
        return {};
    }
};

// Body is a view into the text given to CutEntity, so that text must outlive the entity; the
// header fields are copies.
struct TEntity {
    THeaders Headers;
    std::string_view Body;
};

// The line starting at `at` without its break; `at` moves past the break.
std::string_view NextLine(std::string_view text, size_t& at)
{
    const size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // A last line without a break moves `at` to the end of the text, which ends the callers'
    // loops.
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

TEntity CutEntity(std::string_view text)
{
    TEntity entity;
    size_t at = 0;
    while (at < text.size()) {
        const std::string_view line = NextLine(text, at);
        // The first empty line ends the headers and `at` already stands behind it, where the body
        // starts. When no such line comes, the body is empty.
        if (line.empty()) break;
        // A line starting with a blank continues the field before it and is joined with one blank.
        // As a first line it has nothing to continue and is read as an ordinary field.
        if ((line.front() == ' ' || line.front() == '\t') && !entity.Headers.Fields.empty()) {
            entity.Headers.Fields.back().second += " " + std::string(Trim(line));
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        entity.Headers.Fields.emplace_back(Lower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    entity.Body = text.substr(std::min(at, text.size()));
    return entity;
}

using TParameters = std::map<std::string, std::string>;

// The first ";" at or after `from` that is not inside a quoted text.
size_t NextSemicolon(std::string_view text, size_t from)
{
    bool inQuotes = false;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"') inQuotes = !inQuotes;
        if (!inQuotes && text[i] == ';') return i;
    }
    return std::string_view::npos;
}

// A quoted value starting after its opening quote at `at`, which moves past the closing one. Only a quote
// or a backslash is escaped: mailers write Windows paths with bare backslashes.
std::string QuotedValue(std::string_view text, size_t& at)
{
    std::string value;
    for (; at < text.size() && text[at] != '"'; ++at) {
        // In "C:\dir" the backslash is kept since a "d" follows; in "a\"b" it is dropped and the
        // quote is taken as text. A value without a closing quote runs to the end of the header.
        if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) ++at;
        value += text[at];
    }
    if (at < text.size()) ++at;
    return value;
}

// The "; name=value" parameters of a header value (a quoted value may hold ";" and escaped quotes), names in
// lower case; the first of a name counts.
TParameters ParametersOf(std::string_view headerValue)
{
    TParameters parameters;
    // Starting at the first semicolon skips the main value, such as the media type.
    for (size_t at = NextSemicolon(headerValue, 0); at != std::string_view::npos;) {
        const size_t start = at + 1;
        const size_t equals = headerValue.find_first_of("=;", start);
        if (equals == std::string_view::npos) break;
        // A semicolon before any "=" means an entry without a value; it is passed over and the
        // next one starts here.
        if (headerValue[equals] == ';') {
            at = equals;
            continue;
        }
        const std::string name = Lower(Trim(headerValue.substr(start, equals - start)));
        size_t v = equals + 1;
        while (v < headerValue.size() && std::isspace(static_cast<unsigned char>(headerValue[v]))) ++v;
        std::string value;
        if (v < headerValue.size() && headerValue[v] == '"') {
            // `v` steps behind the opening quote first and comes back behind the closing one, so
            // the search for the next semicolon starts outside the quotes.
            value = QuotedValue(headerValue, ++v);
        } else {
            const size_t end = std::min(headerValue.find(';', v), headerValue.size());
            value = std::string(Trim(headerValue.substr(v, end - v)));
            v = end;
        }
        // emplace leaves an existing entry alone, which is what makes the first of a repeated name
        // win.
        parameters.emplace(name, std::move(value));
        at = NextSemicolon(headerValue, v);
    }
    return parameters;
}

// The pointer leads into the map, so it holds only as long as the map does; callers that keep it
// need a named map, not a temporary.
const std::string* Find(const TParameters& parameters, const std::string& name)
{
    const auto found = parameters.find(name);
    return found == parameters.end() ? nullptr : &found->second;
}

// RFC 2231's numbered pieces "name*0", "name*1*", ... joined into one extended value, whose charset the first
// piece names: a literal piece has its "%" escaped, and a literal first piece names no charset.
std::string JoinedContinuations(const TParameters& parameters, const std::string& name)
{
    std::string joined;
    // Pieces are looked up by number because the map's order would put "*10" before "*2". The
    // first missing number ends the value, and pieces after a gap are ignored.
    for (size_t i = 0;; ++i) {
        const std::string key = name + "*" + std::to_string(i);
        if (const std::string* encoded = Find(parameters, key + "*")) {
            // Pieces are joined still encoded and decoded once at the end, so a UTF-8 character
            // may be split between them: "utf-8''%E2%82" and "%AC" together give one euro sign.
            joined += *encoded;
        } else if (const std::string* literal = Find(parameters, key)) {
            // The empty charset makes ToCodePage1252 return the bytes unchanged, and keeps an
            // apostrophe in the text from being read as a separator.
            if (i == 0) joined += "''";
            for (char c : *literal) joined += c == '%' ? std::string("%25") : std::string(1, c);
        } else {
            return DecodeExtendedValue(joined);
        }
    }
}

// A parameter's text in code page 1252: RFC 2231's extended or continued forms first, then the plain form
// with any encoded words decoded (mail programs put them in quoted names too).
std::string DecodedParameter(const TParameters& parameters, const std::string& name)
{
    // A mail may carry a plain fallback beside the extended form, so the plain one is used only
    // when neither extended nor numbered forms exist.
    if (const std::string* extended = Find(parameters, name + "*")) return DecodeExtendedValue(*extended);
    if (Find(parameters, name + "*0") || Find(parameters, name + "*0*")) return JoinedContinuations(parameters, name);
    if (const std::string* plain = Find(parameters, name)) return DecodeEncodedWords(*plain);
    return {};
}

// "Text/HTML; charset=x" becomes "text/html". A missing header arrives as an empty text and counts
// as plain text.
std::string MediaType(const std::string& contentType)
{
    const std::string type = Lower(Trim(std::string_view(contentType).substr(0, contentType.find(';'))));
    return type.empty() ? "text/plain" : type;
}

std::string DecodedBody(const THeaders& headers, std::string_view body)
{
    const std::string encoding = Lower(Trim(headers.Value("content-transfer-encoding")));
    if (encoding == "base64") return DecodeBase64(body);
    if (encoding == "quoted-printable") return DecodeQuotedPrintable(body);
    // Any other or missing encoding, such as 7bit or 8bit, means the bytes are copied. The charset
    // of a text body is not converted here.
    return std::string(body);
}

// The bodies between the boundary lines of a multipart body; the preamble and epilogue are dropped.
std::vector<std::string_view> CutMultipart(std::string_view body, const std::string& boundary)
{
    std::vector<std::string_view> parts;
    const std::string delimiter = "--" + boundary;
    std::optional<size_t> partStart;
    size_t at = 0;
    while (at < body.size()) {
        const size_t lineStart = at;
        const std::string_view line = NextLine(body, at);
        // The delimiter counts only at the start of a line.
        if (line.rfind(delimiter, 0) != 0) continue;
        const std::string_view after = Trim(line.substr(delimiter.size()));
        // Further text behind the delimiter means another boundary that merely starts alike: with
        // "abc" outside and "abc1" in a nested multipart, the line "--abc1" must not cut the outer
        // one.
        if (!after.empty() && after != "--") continue;
        if (partStart) {
            // The line break before the boundary line belongs to the boundary.
            size_t end = lineStart;
            // LF goes first, then the CR before it, and just one break: an empty line at the end
            // of a part stays in its body. The tests against the start keep an empty part from
            // getting a negative length.
            if (end > *partStart && body[end - 1] == '\n') --end;
            if (end > *partStart && body[end - 1] == '\r') --end;
            parts.push_back(body.substr(*partStart, end - *partStart));
        }
        if (after == "--") return parts;
        // The part starts behind the boundary line. It is added once the next boundary line shows
        // where it ends.
        partStart = at;
    }
    return parts;
}

// Walks depth first, so the leaves land in `parts` in the order of the message. The bodies passed
// down are views into that message; text is copied only when a leaf is made.
void CollectParts(const TEntity& entity, int depth, std::vector<TMailPart>& parts)
{
    const std::string contentType = entity.Headers.Value("content-type");
    const std::string type = MediaType(contentType);
    if (type.rfind("multipart/", 0) == 0) {
        const TParameters parameters = ParametersOf(contentType);
        const std::string* boundary = Find(parameters, "boundary");
        // A multipart without a boundary, or one at depth 16, adds nothing to the list; the
        // outermost counts as depth 0.
        if (!boundary || boundary->empty() || depth >= kMaxPartDepth) return;
        for (std::string_view part : CutMultipart(entity.Body, *boundary)) CollectParts(CutEntity(part), depth + 1, parts);
        return;
    }
    TMailPart part;
    part.ContentType = type;
    part.FileName = DecodedParameter(ParametersOf(entity.Headers.Value("content-disposition")), "filename");
    // The type's name is a fallback for mails that give no filename in the disposition. A name
    // found either way makes the part an attachment, even when its type is text.
    if (part.FileName.empty()) part.FileName = DecodedParameter(ParametersOf(contentType), "name");
    part.Body = DecodedBody(entity.Headers, entity.Body);
    parts.push_back(std::move(part));
}

}  // namespace

std::vector<std::string> SplitAddressList(std::string_view list)
{
    std::vector<std::string> addresses;
    auto add = [&addresses](std::string_view address) {
        address = Trim(address);
        if (!address.empty()) addresses.push_back(OneLine(address));
    };
    // A quoted name or an address in angle brackets may hold the separators.
    bool inQuotes = false;
    bool inAngles = false;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        // An escaped character inside quotes is skipped, so a \" does not end the quoted name. For
        // "\"B, A\" <a>; c" the comma is inside quotes and the semicolon is not, which gives two
        // entries.
        if (c == '\\' && inQuotes) {
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '<' || c == '>')) {
            inAngles = c == '<';
        } else if (!inQuotes && !inAngles && (c == ';' || c == ',')) {
            add(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last address has no separator behind it and is added here; a trailing separator leaves
    // an empty one, which add drops.
    add(list.substr(std::min(start, list.size())));
    return addresses;
}

TMailbox ParseMailbox(std::string_view written)
{
    const std::string_view text = Trim(written);
    // The last "<" opens the address, so a name may hold one itself. A text that does not end in
    // ">" is taken as an address as a whole.
    const size_t open = text.rfind('<');
    if (text.empty() || text.back() != '>' || open == std::string_view::npos) return {{}, std::string(text)};
    // The 2 stands for both brackets: in "Ann <a>" the size is 7 and the "<" is at 4, so one
    // character is left.
    TMailbox mailbox{{}, std::string(Trim(text.substr(open + 1, text.size() - open - 2)))};
    const std::string_view name = Trim(text.substr(0, open));
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') {
        mailbox.Name = name;
        return mailbox;
    }
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        // A backslash gives way to the character behind it, unless that is the closing quote,
        // which must not get into the name.
        if (name[i] == '\\' && i + 2 < name.size()) ++i;
        mailbox.Name += name[i];
    }
    return mailbox;
}

std::string MailboxText(const TMailbox& mailbox)
{
    const std::string address = OneLine(mailbox.Address);
    // A name of blanks alone counts as none, so no empty phrase is put before the brackets.
    if (Trim(mailbox.Name).empty()) return address;
    return PhraseText(mailbox.Name) + " <" + address + ">";
}

std::string OneLine(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    bool inBreak = false;
    for (char c : value) {
        const bool isBreak = c == '\r' || c == '\n';
        // A blank is written at the first character of a break run only: "a\r\n\r\nb" becomes "a
        // b". Breaks at the start or end leave a blank too.
        if (isBreak && !inBreak) out += ' ';
        if (!isBreak) out += c;
        inBreak = isBreak;
    }
    return out;
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string out;
    std::string line;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = std::min<size_t>(3, bytes.size() - i);
        // Three bytes fill 24 bits that are read back as four 6-bit values. The casts matter: a
        // signed char above 0x7F would spread its sign over the whole group.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        line += kBase64Alphabet[(group >> 18) & 63];
        line += kBase64Alphabet[(group >> 12) & 63];
        // Missing bytes count as zero bits and their places are padded: the single byte "M" gives
        // "TQ==".
        line += left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        line += left > 2 ? kBase64Alphabet[group & 63] : '=';
        if (line.size() >= kBase64LineLength) {
            out += line + "\r\n";
            line.clear();
        }
    }
    // The last, shorter line gets its break too, so whatever follows starts on a new line. Empty
    // input gives an empty text without a break.
    if (!line.empty()) out += line + "\r\n";
    return out;
}

std::string DecodeBase64(std::string_view text)
{
    std::string out;
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const size_t value = kBase64Alphabet.find(c);
        if (value == std::string_view::npos) continue;
        group = (group << 6) | static_cast<uint32_t>(value);
        bits += 6;
        // Six bits come in at a time and a byte leaves as soon as eight are there. "TQ" gives 19
        // and 16, together 1232; shifted right by the 4 spare bits that is 77, "M", and the spare
        // bits are dropped. Older bits may overflow out of `group` without harm, since they have
        // been written already.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return out;
}

std::string EncodeQuotedPrintable(std::string_view text)
{
    std::string out;
    size_t lineLength = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only a full CR LF is a line break. A lone CR or LF is encoded as "=0D" or "=0A", which
        // is why BuildMessage runs the body through WithCrLf first.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        // A blank or tab at the end of a line is written as "=20" or "=09", because mail transport
        // may strip trailing blanks.
        const bool beforeBreak = i + 1 == text.size() || text[i + 1] == '\r';
        const bool plain = (c >= 33 && c <= 126 && c != '=') || (c == ' ' && !beforeBreak) || (c == '\t' && !beforeBreak);
        const std::string piece = plain ? std::string(1, static_cast<char>(c))
                                        : std::string{'=', kHexDigits[c >> 4], kHexDigits[c & 15]};
        // The soft break goes before a piece that does not fit, so an "=XX" stays whole. The line
        // then has at most 75 characters and the "=".
        if (lineLength + piece.size() > kQuotedLineLength) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            // The loop adds one more step, so 2 skips "=" with CR LF and 1 skips "=" with a single
            // break character.
            i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
            continue;
        }
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        // Only the "=" is written; the characters behind it are read again as ordinary text, so
        // nothing is lost from a malformed escape.
        if (high < 0 || low < 0) {
            out += '=';
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string MailDate(const std::tm& utc)
{
    // The names are fixed in English as the mail format demands; strftime would follow the
    // program's locale.
    static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    // tm_wday must be filled in, as it is not worked out from the date, and neither it nor tm_mon
    // may be negative. tm_year counts from 1900, so 126 is written as 2026.
    std::snprintf(text, sizeof(text), "%s, %d %s %04d %02d:%02d:%02d +0000", days[static_cast<size_t>(utc.tm_wday % 7)],
                  utc.tm_mday, months[static_cast<size_t>(utc.tm_mon % 12)], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

std::string SenderText(const TOutgoingMail& mail)
{
    // Only an empty name gets the default; one of blanks alone goes out as the bare address
    // through MailboxText.
    return MailboxText({mail.SenderName.empty() ? kDefaultSenderName : mail.SenderName, mail.SenderAddress});
}

std::string BuildMessage(const TOutgoingMail& mail)
{
    // Each address is parsed and written anew, so names are quoted or encoded as a header needs it
    // whatever form the script used. The comma is the separator in the header, even if the
    // script's list had semicolons.
    auto join = [](const std::vector<std::string>& addresses) {
        std::string text;
        for (const std::string& address : addresses) text += (text.empty() ? "" : ", ") + MailboxText(ParseMailbox(address));
        return text;
    };
    // The same text must stand in the Content-Type header and in every boundary line. It rests on
    // the message id, so a caller should give each message its own.
    const std::string boundary = "----=_Part_" + OneLine(mail.MessageId);
    std::string message;
    // Every value is on one line already; encoded words may fold it.
    auto header = [&message](std::string_view name, const std::string& value) {
        message += std::string(name) + ": " + value + "\r\n";
    };
    header("From", SenderText(mail));
    header("Reply-To", OneLine(mail.SenderAddress));
    header("To", join(mail.To));
    // An address header must not be empty, so Cc is left out when there is nobody to name.
    if (!mail.Cc.empty()) header("Cc", join(mail.Cc));
    header("Subject", EncodeHeaderText(mail.Subject));
    header("Date", OneLine(mail.Date));
    header("Message-ID", "<" + OneLine(mail.MessageId) + ">");
    header("X-Mailer", kMailer);
    if (mail.Receipt) header("Disposition-Notification-To", SenderText(mail));
    header("MIME-Version", "1.0");
    header("Content-Type", "multipart/mixed" + ParameterText("boundary", boundary));
    // The first break makes the empty line that ends the headers. The sentence is a preamble,
    // shown by programs that do not know MIME and dropped by CutMultipart.
    message += "\r\nThis is a multi-part message in MIME format.\r\n";
    message += "\r\n--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=\"windows-1252\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    // Breaks are unified before encoding, else lone ones would turn into escapes. The CR LF added
    // at the end belongs to the next boundary line, not to the body.
    message += EncodeQuotedPrintable(WithCrLf(mail.Body)) + "\r\n";
    for (const TAttachment& attachment : mail.Attachments) {
        message += "--" + boundary + "\r\n";
        // The name is given here and again in the disposition, since some mail programs look at
        // only one of them.
        message += "Content-Type: application/octet-stream" + ParameterText("name", attachment.FileName) + "\r\n";
        message += "Content-Transfer-Encoding: base64\r\n";
        message += "Content-Disposition: attachment" + ParameterText("filename", attachment.FileName) + "\r\n\r\n";
        // Encoded data ends with its own CR LF, so the next boundary starts a line. With an empty
        // attachment the empty line after the part's headers does that.
        message += EncodeBase64(attachment.Bytes);
    }
    message += "--" + boundary + "--\r\n";
    return message;
}

std::vector<TMailPart> ParseParts(std::string_view message)
{
    std::vector<TMailPart> parts;
    const TEntity entity = CutEntity(message);
    // Returning early keeps a plain message from being reported as a single part: CollectParts
    // would otherwise add it as a leaf.
    if (MediaType(entity.Headers.Value("content-type")).rfind("multipart/", 0) != 0) return parts;
    CollectParts(entity, 0, parts);
    return parts;
}

std::optional<std::string> SafeAttachmentName(std::string_view serverName)
{
    const size_t slash = serverName.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? serverName : serverName.substr(slash + 1);
    // The check sees the last path part only, so "C:\dir\a.txt" is judged and returned as "a.txt".
    // A name ending in a slash leaves an empty part to be judged.
    if (!IsSafeLocalFileName(name)) return std::nullopt;
    return std::string(name);
}

}  // namespace mail_message
