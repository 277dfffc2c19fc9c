// The e-mail commands over libcurl's POP3 and SMTP, the transfers letting messages run and ending on a stop.
#include "commands/mail_commands.h"

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "commands/command_pattern.h"
#include "commands/file_commands.h"
#include "commands/transfer_pump.h"
#include "interpreter/command_dispatch.h"
#include "desktop/desktop_services.h"
#include "desktop/transfer_status.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "net/curl_transfer.h"
#include "net/mail_message.h"

namespace mail_commands {
namespace {

using namespace mail_message;

// Connection time-outs when the script sets none: POP3's own, and a bound for SMTP.
constexpr long kPop3ConnectMilliseconds = 5000;
constexpr long kSmtpConnectMilliseconds = 15000;
constexpr int kPop3Port = 110;
constexpr int kSmtpPort = 25;
constexpr int64_t kKilobyte = 1024;

std::optional<std::string> SettingIfSet(TRunContext& ctx, const std::string& name)
{
    std::string value = ReadSetting(ctx, name);
    if (value == "%" + name + "%") return std::nullopt;
    return value;
}

// The status window while a mail command talks, given back its FTP caption and released at the end.
class TMailStatus {
public:
    TMailStatus(TRunContext& ctx, const std::string& setting, const std::string& caption)
        : status_(DesktopOf(ctx).TransferStatus()), shown_(ReadSetting(ctx, setting) != "0")
    {
        if (shown_) status_.Show(caption);
    }
    ~TMailStatus()
    {
        if (!shown_) return;
        status_.SetCaption("FTP Status");
        status_.Release();
    }
    TMailStatus(const TMailStatus&) = delete;
    TMailStatus& operator=(const TMailStatus&) = delete;
    void Show(const std::string& text)
    {
        if (shown_ && status_.Exists()) status_.SetText(text);
    }

private:
    TransferStatusWindow& status_;
    bool shown_;
};

// The server's reply lines as the library hands them over; the client's own lines (the password among
// them) are never looked at.
struct TReplies {
    std::string LastLine;
    TMailStatus* Status = nullptr;
};

int KeepServerLines(CURL*, curl_infotype type, char* data, size_t size, void* target)
{
    if (type != CURLINFO_HEADER_IN) return 0;
    auto& replies = *static_cast<TReplies*>(target);
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    replies.LastLine = line;
    if (replies.Status) replies.Status->Show(line);
    return 0;
}

// What a POP3 request receives, with the work event: the bytes received so far, in decimal.
struct TReceived {
    std::string* Body;
    TMailStatus* Status;
};

size_t AppendBytes(char* data, size_t size, size_t count, void* target)
{
    auto& received = *static_cast<TReceived*>(target);
    received.Body->append(data, size * count);
    if (received.Status && size * count > 0) received.Status->Show(std::to_string(received.Body->size()));
    return size * count;
}

void WatchReplies(TCurlEasy& easy, TReplies& replies)
{
    easy.Set(CURLOPT_VERBOSE, 1L);
    easy.Set(CURLOPT_DEBUGFUNCTION, KeepServerLines);
    easy.Set(CURLOPT_DEBUGDATA, &replies);
}

std::string ServerUrl(const std::string& scheme, const std::string& server, int port)
{
    return scheme + "://" + std::string(TrimView(server)) + ":" + std::to_string(port) + "/";
}

int PortSetting(TRunContext& ctx, const std::string& name, int standard)
{
    const std::optional<std::string> port = SettingIfSet(ctx, name);
    return port ? StrToIntOrZero(*port) : standard;
}

// ---- POP3 ----

struct TMailbox {
    std::string Url;
    std::string User;
    std::string Password;
    long ConnectMilliseconds = kPop3ConnectMilliseconds;
    TReplies Replies;
};

// One session: log in, one request, quit. The reply to the quit is the last the script sees.
CURLcode Pop3Session(TRunContext& ctx, TMailbox& box, const std::string& path, std::string* body,
                     const char* command = nullptr)
{
    TCurlEasy easy;
    easy.Set(CURLOPT_URL, (box.Url + path).c_str());
    easy.Set(CURLOPT_USERNAME, box.User.c_str());
    easy.Set(CURLOPT_PASSWORD, box.Password.c_str());
    easy.Set(CURLOPT_CONNECTTIMEOUT_MS, box.ConnectMilliseconds);
    easy.Set(CURLOPT_FORBID_REUSE, 1L);
    WatchReplies(easy, box.Replies);
    std::string ignored;
    TReceived received{body ? body : &ignored, box.Replies.Status};
    easy.Set(CURLOPT_WRITEFUNCTION, AppendBytes);
    easy.Set(CURLOPT_WRITEDATA, &received);
    if (command) {
        easy.Set(CURLOPT_CUSTOMREQUEST, command);
        easy.Set(CURLOPT_NOBODY, 1L);
    }
    return PerformTransfer(easy, TransferPumpOf(ctx));
}

struct TListedMessage {
    int Number = 0;
    int64_t Size = 0;
};

std::vector<TListedMessage> ParseList(const std::string& listing)
{
    std::vector<TListedMessage> messages;
    std::istringstream lines(listing);
    TListedMessage message;
    while (lines >> message.Number >> message.Size) messages.push_back(message);
    return messages;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Saves the message and its parts; gives the message file's name.
std::string SaveMessage(const std::string& folder, const std::string& message)
{
    int k = 1;
    while (FileExists(folder + "\\MSG" + std::to_string(k) + ".TXT")) ++k;
    const std::string stem = folder + "\\MSG" + std::to_string(k);
    WriteBytes(stem + ".TXT", message);
    const std::vector<TMailPart> parts = ParseParts(message);
    for (size_t j = 0; j < parts.size(); ++j) {
        if (parts[j].IsAttachment()) {
            // A name that could leave the folder or name a device is not saved at all.
            if (const std::optional<std::string> name = SafeAttachmentName(parts[j].FileName))
                WriteBytes(stem + "_" + *name, parts[j].Body);
        } else if (parts[j].IsText()) {
            WriteBytes(stem + "_BODY" + std::to_string(j + 1) + ".TXT", parts[j].Body);
        }
    }
    return stem + ".TXT";
}

// ---- SMTP ----

struct TMessageSource {
    std::string Text;
    size_t Sent = 0;
    TMailStatus* Status = nullptr;
};

size_t FeedMessage(char* buffer, size_t size, size_t count, void* source)
{
    auto& message = *static_cast<TMessageSource*>(source);
    const size_t length = std::min(size * count, message.Text.size() - message.Sent);
    std::copy_n(message.Text.data() + message.Sent, length, buffer);
    message.Sent += length;
    // The work event: the bytes handed over so far, in decimal.
    if (message.Status && length > 0) message.Status->Show(std::to_string(message.Sent));
    return length;
}

std::string FileNamePart(const std::string& path) { return path.substr(path.find_last_of("\\/:") + 1); }

std::vector<TAttachment> ReadAttachments(std::string list)
{
    if (list.find('*') != std::string::npos) list = file_commands::ListFiles(list, ";", false);
    std::vector<TAttachment> attachments;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string path(TrimView(std::string_view(list).substr(start, end - start)));
        start = end + 1;
        if (path.empty() || !FileExists(path)) continue;
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        attachments.push_back({FileNamePart(path), {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}});
    }
    return attachments;
}

std::string NewMessageId(const std::string& senderAddress)
{
    const size_t at = senderAddress.find('@');
    const std::string domain = at == std::string::npos || at + 1 == senderAddress.size() ? "kolvex.local"
                                                                                          : senderAddress.substr(at + 1);
    return std::to_string(std::time(nullptr)) + "." + std::to_string(::GetTickCount64()) + "." +
           std::to_string(::GetCurrentProcessId()) + "@" + OneLine(domain);
}

std::string CurrentMailDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_s(&utc, &now);
    return MailDate(utc);
}

// "Code text" of a reply line such as "250 OK" or "250-first of several".
std::string ReplyResult(const std::string& line)
{
    const size_t digits = std::min<size_t>(3, line.size());
    std::string text = line.size() > 4 ? line.substr(4) : std::string();
    return line.substr(0, digits) + " " + text;
}

}  // namespace

void RetrievePOP3(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 4);
    const std::string& folder = pieces[3];
    if (!DirectoryExists(folder)) return SetResult(ctx, "POP3_RESULT", kNoOutputFolder);
    TMailbox box;
    box.Url = ServerUrl("pop3", pieces[0], PortSetting(ctx, "POP3_PORT", kPop3Port));
    box.User = pieces[1];
    box.Password = pieces[2];
    if (const std::optional<std::string> seconds = SettingIfSet(ctx, "POP3_TIMEOUT"); seconds && StrToIntOrZero(*seconds) > 0)
        box.ConnectMilliseconds = static_cast<long>(StrToIntOrZero(*seconds)) * 1000L;
    const bool deleteSaved = SettingIsOn(ctx, "POP3_DELETE");
    const std::optional<std::string> limitSetting = SettingIfSet(ctx, "POP3_MSGSIZELIMIT");
    const int64_t limit = limitSetting ? StrToIntOrZero(*limitSetting) * kKilobyte : 0;
    TMailStatus status(ctx, "POP3_STATUS", "POP3 Status");
    box.Replies.Status = &status;

    std::string names;
    std::vector<int> saved;
    std::string listing;
    if (Pop3Session(ctx, box, "", &listing) == CURLE_OK) {
        for (const TListedMessage& listed : ParseList(listing)) {
            if (limit > 0 && listed.Size >= limit) continue;
            std::string message;
            if (Pop3Session(ctx, box, std::to_string(listed.Number), &message) != CURLE_OK) break;
            names = SaveMessage(folder, message) + ";" + names;
            saved.push_back(listed.Number);
            if (ctx.StopSeen()) break;
        }
    }
    // Each session ends on its own; deleting from the highest number keeps the lower numbers valid.
    if (deleteSaved) {
        for (auto number = saved.rbegin(); number != saved.rend() && !ctx.StopSeen(); ++number)
            if (Pop3Session(ctx, box, std::to_string(*number), nullptr, "DELE") != CURLE_OK) break;
    }
    SetResult(ctx, "POP3_RESULT", box.Replies.LastLine.empty() ? std::string() : box.Replies.LastLine + "\r\n");
    if (!names.empty()) names.pop_back();
    SetResult(ctx, "POP3_MSGFILES", names);
}

void SMTPSendMail(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 7);
    TOutgoingMail mail;
    mail.To = SplitAddressList(pieces[0]);
    mail.SenderAddress = OneLine(pieces[2]);
    mail.SenderName = pieces[3];
    mail.Subject = pieces[4];
    mail.Body = pieces[5];
    mail.Attachments = ReadAttachments(pieces[6]);
    mail.Receipt = SettingIsOn(ctx, "SMTP_RECEIPT");
    if (const std::optional<std::string> copies = SettingIfSet(ctx, "SMTP_CCLIST")) mail.Cc = SplitAddressList(*copies);
    std::vector<std::string> blindCopies;
    if (const std::optional<std::string> blind = SettingIfSet(ctx, "SMTP_BCCLIST")) blindCopies = SplitAddressList(*blind);
    mail.Date = CurrentMailDate();
    mail.MessageId = NewMessageId(mail.SenderAddress);

    TMailStatus status(ctx, "SENDMAIL_STATUS", "Sendmail Status");
    TReplies replies;
    replies.Status = &status;
    TCurlEasy easy;
    easy.Set(CURLOPT_URL, ServerUrl("smtp", pieces[1], PortSetting(ctx, "SMTP_PORT", kSmtpPort)).c_str());
    easy.Set(CURLOPT_MAIL_FROM, ("<" + mail.SenderAddress + ">").c_str());
    TCurlList recipients;
    for (const auto* list : {&mail.To, &mail.Cc, &blindCopies})
        for (const std::string& address : *list) recipients.Append(address);
    easy.Set(CURLOPT_MAIL_RCPT, recipients.Get());
    if (SettingIsOn(ctx, "SMTP_AUTH")) {
        easy.Set(CURLOPT_USERNAME, ReadSetting(ctx, "SMTP_USERID").c_str());
        easy.Set(CURLOPT_PASSWORD, ReadSetting(ctx, "SMTP_PASSWORD").c_str());
        easy.Set(CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    long connectMilliseconds = kSmtpConnectMilliseconds;
    if (const std::optional<std::string> timeout = SettingIfSet(ctx, "SMTP_TIMEOUT"); timeout && StrToIntOrZero(*timeout) > 0)
        connectMilliseconds = StrToIntOrZero(*timeout);
    easy.Set(CURLOPT_CONNECTTIMEOUT_MS, connectMilliseconds);
    TMessageSource source{BuildMessage(mail), 0, &status};
    easy.Set(CURLOPT_UPLOAD, 1L);
    easy.Set(CURLOPT_READFUNCTION, FeedMessage);
    easy.Set(CURLOPT_READDATA, &source);
    WatchReplies(easy, replies);
    PerformTransfer(easy, TransferPumpOf(ctx));
    // The reply that ended the send (a refusal included) is the result, not the goodbye after it.
    SetResult(ctx, "SMTP_RESULT", replies.LastLine.empty() ? kUnableToConnect : ReplyResult(replies.LastLine));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("RET", RetrievePOP3);
    dispatcher.Bind("SMT", SMTPSendMail);
    dispatcher.BindLogText("RET", LoggedRetrieveLine);
}

}  // namespace mail_commands
