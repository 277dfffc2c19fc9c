// The e-mail commands over libcurl's POP3 and SMTP, the transfers letting messages run and ending on a stop.
#include "commands/mail_commands.h"

#include <windows.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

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
#include "net/pop3_session.h"

namespace mail_commands {
namespace {

using namespace mail_message;

// Connection time-outs when the script sets none: POP3's own, and a bound for SMTP.
constexpr long kPop3ConnectMilliseconds = 5000;
constexpr long kSmtpConnectMilliseconds = 15000;
constexpr int kPop3Port = 110;
constexpr int kSmtpPort = 25;
// Unit of POP3_MSGSIZELIMIT. Its 64-bit type makes the multiplication in RetrievePOP3 run in 64
// bits.
constexpr int64_t kKilobyte = 1024;

// An unset setting reads back as its own name between percent signs, which is how it is recognised
// here. A setting that holds an empty text counts as set and is returned as "".
std::optional<std::string> SettingIfSet(TRunContext& ctx, const std::string& name)
{
    std::string value = ReadSetting(ctx, name);
    if (value == "%" + name + "%") return std::nullopt;
    return value;
}

// The status window while a mail command talks, given back its FTP caption and released at the end.
class TMailStatus {
public:
    // Whether the window is used is decided once, here: any value but "0" shows it, an unset
    // setting included. Show and the destructor go by the stored answer, so only a window that was
    // shown is released.
    TMailStatus(TRunContext& ctx, const std::string& setting, const std::string& caption)
        : status_(DesktopOf(ctx).TransferStatus()), shown_(ReadSetting(ctx, setting) != "0")
    {
        if (shown_) status_.Show(caption);
    }
    // Runs when the command's scope ends, after its results are set, on whichever path it leaves.
    ~TMailStatus()
    {
        if (!shown_) return;
        status_.SetCaption("FTP Status");
        status_.Release();
    }
    // A copy would release the same window a second time.
    TMailStatus(const TMailStatus&) = delete;
    TMailStatus& operator=(const TMailStatus&) = delete;
    void Show(const std::string& text)
    {
        // The window can be gone while the transfer still runs; the text is then dropped and the
        // transfer goes on.
        if (shown_ && status_.Exists()) status_.SetText(text);
    }

private:
    TransferStatusWindow& status_;
    bool shown_;
};

// The server's reply lines as the library hands them over; of the client's own lines (the password among
// them) only the QUIT is looked for: the goodbye after it is not the result.
struct TReplies {
    // Of a reply with several lines only the last stays, as each new line replaces the one before.
    std::string LastLine;
    // Set once and not cleared, so each command needs a TReplies of its own.
    bool Quitting = false;
    TMailStatus* Status = nullptr;
};

// libcurl's debug callback. The data has no terminating zero, so its length must come from size,
// and libcurl requires the return value 0.
int KeepServerLines(CURL*, curl_infotype type, char* data, size_t size, void* target)
{
    auto& replies = *static_cast<TReplies*>(target);
    if (type == CURLINFO_HEADER_OUT && std::string_view(data, size).starts_with("QUIT")) replies.Quitting = true;
    if (type != CURLINFO_HEADER_IN) return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // From the QUIT on LastLine is frozen, while the status window below still shows the goodbye.
    if (!replies.Quitting) replies.LastLine = line;
    if (replies.Status) replies.Status->Show(line);
    return 0;
}

// libcurl calls the debug function only with CURLOPT_VERBOSE on. It keeps just the pointer to
// replies, so that object has to outlive the transfer.
void WatchReplies(TCurlEasy& easy, TReplies& replies)
{
    easy.Set(CURLOPT_VERBOSE, 1L);
    easy.Set(CURLOPT_DEBUGFUNCTION, KeepServerLines);
    easy.Set(CURLOPT_DEBUGDATA, &replies);
}

// The server name is trimmed because a space beside a comma in the script would otherwise end up
// inside the URL.
std::string ServerUrl(const std::string& scheme, const std::string& server, int port)
{
    return scheme + "://" + std::string(TrimView(server)) + ":" + std::to_string(port) + "/";
}

// The standard port stands in only for an unset setting; a set one goes through StrToIntOrZero
// whatever it holds.
int PortSetting(TRunContext& ctx, const std::string& name, int standard)
{
    const std::optional<std::string> port = SettingIfSet(ctx, name);
    return port ? StrToIntOrZero(*port) : standard;
}

// ---- POP3 ----

// Saves the message and its parts; gives the message file's name.
std::string SaveMessage(const std::string& folder, const std::string& message)
{
    // Takes the lowest free number in the folder, not the message's number on the server: with
    // MSG1.TXT and MSG3.TXT present the next message becomes MSG2.TXT.
    int k = 1;
    while (FileExists(folder + "\\MSG" + std::to_string(k) + ".TXT")) ++k;
    const std::string stem = folder + "\\MSG" + std::to_string(k);
    static_cast<void>(WriteWholeFile(stem + ".TXT", message));
    const std::vector<TMailPart> parts = ParseParts(message);
    for (size_t j = 0; j < parts.size(); ++j) {
        // The attachment test comes first, so a text part sent as an attachment is saved under its
        // own name and not as a body.
        if (parts[j].IsAttachment()) {
            // A name that could leave the folder or name a device is not saved at all.
            if (const std::optional<std::string> name = SafeAttachmentName(parts[j].FileName))
                static_cast<void>(WriteWholeFile(stem + "_" + *name, parts[j].Body));
        } else if (parts[j].IsText()) {
            // The number is the part's position among all parts, attachments included: a text part
            // that follows one attachment becomes _BODY2.
            static_cast<void>(WriteWholeFile(stem + "_BODY" + std::to_string(j + 1) + ".TXT", parts[j].Body));
        }
    }
    return stem + ".TXT";
}

// ---- SMTP ----

struct TMessageSource {
    std::string Text;
    // Offset of the next byte to hand over; it never passes the length of Text.
    size_t Sent = 0;
    TMailStatus* Status = nullptr;
};

// libcurl's read callback, called until it returns 0, which marks the end of the message. With
// 40000 bytes of text and room for 16384 it returns 16384, 16384, 7232 and then 0.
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

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
// name. The colon covers paths such as "C:b.txt", which gives "b.txt".
std::string FileNamePart(const std::string& path) { return path.substr(path.find_last_of("\\/:") + 1); }

std::vector<TAttachment> ReadAttachments(std::string list)
{
    // A "*" anywhere sends the whole text through ListFiles, which is handed the same ";" that the
    // loop below splits at.
    if (list.find('*') != std::string::npos) list = file_commands::ListFiles(list, ";", false);
    std::vector<TAttachment> attachments;
    size_t start = 0;
    while (start <= list.size()) {
        // A missing ";" gives npos, which min turns into the end of the list; start then becomes
        // size + 1 and ends the loop. For "a;b" start runs 0, 2, 4.
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string path(TrimView(std::string_view(list).substr(start, end - start)));
        start = end + 1;
        // Empty entries, missing files and, below, files that do not open are passed over; the
        // mail goes out with the remaining ones.
        if (path.empty() || !FileExists(path)) continue;
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        attachments.push_back({FileNamePart(path), {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}});
    }
    return attachments;
}

// Clock time, milliseconds since system start and process id together tell apart messages sent
// within one second or by two processes. The domain comes from the sender's address, with a fixed
// name when nothing follows an "@".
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
    // The Microsoft gmtime_s takes the result first and the time second, the reverse of the order
    // in the C standard.
    std::tm utc{};
    ::gmtime_s(&utc, &now);
    return MailDate(utc);
}

// "Code text" of a reply line such as "250 OK" or "250-first of several".
std::string ReplyResult(const std::string& line)
{
    // Skips the fourth character, a space or a hyphen, so "250-first" and "250 first" both give
    // "250 first". A bare "250" gives the code and a trailing space.
    const size_t digits = std::min<size_t>(3, line.size());
    std::string text = line.size() > 4 ? line.substr(4) : std::string();
    return line.substr(0, digits) + " " + text;
}

}  // namespace

void RetrievePOP3(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = CutResolvingRest(ctx, argument, 4);
    const std::string& folder = pieces[3];
    // Checked before the server is contacted; on this path POP3_MSGFILES keeps its old value.
    if (!DirectoryExists(folder)) return SetResult(ctx, "POP3_RESULT", kNoOutputFolder);
    TPop3Account account;
    account.Url = ServerUrl("pop3", pieces[0], PortSetting(ctx, "POP3_PORT", kPop3Port));
    account.User = pieces[1];
    account.Password = pieces[2];
    account.ConnectMilliseconds = kPop3ConnectMilliseconds;
    // The script gives seconds and the account takes milliseconds: 20 becomes 20000. A value of 0
    // or less keeps the default.
    if (const std::optional<std::string> seconds = SettingIfSet(ctx, "POP3_TIMEOUT"); seconds && StrToIntOrZero(*seconds) > 0)
        account.ConnectMilliseconds = static_cast<long>(StrToIntOrZero(*seconds)) * 1000L;
    const bool deleteSaved = SettingIsOn(ctx, "POP3_DELETE");
    const std::optional<std::string> limitSetting = SettingIfSet(ctx, "POP3_MSGSIZELIMIT");
    // 0 stands for no limit. A setting of 100 gives 102400, and a message of exactly that size is
    // already skipped below.
    const int64_t limit = limitSetting ? StrToIntOrZero(*limitSetting) * kKilobyte : 0;
    TMailStatus status(ctx, "POP3_STATUS", "POP3 Status");
    TPop3Events events;
    // Both callbacks hold a reference to status, which is declared before the session and
    // therefore destroyed after it.
    events.Reply = [&status](const std::string& line) { status.Show(line); };
    events.Received = [&status](int64_t bytes) { status.Show(std::to_string(bytes)); };

    // One session: its numbers hold from the listing to the deletes, which the server carries out at its end.
    TPop3Session session(account, events, TransferPumpOf(ctx));
    std::string names;
    if (const std::optional<std::vector<TListedMessage>> listed = session.List()) {
        for (const TListedMessage& message : *listed) {
            // Passes over the delete as well, so a message that is too large stays on the server.
            if (limit > 0 && message.Size >= limit) continue;
            std::string text;
            if (!session.Retrieve(message.Number, text)) break;
            // Each new name goes in front, which gives the newest-first order and leaves one ";"
            // at the end for the pop_back below.
            names = SaveMessage(folder, text) + ";" + names;
            if (deleteSaved && !session.Delete(message.Number)) break;
            // Looked at only after the message has been saved and, if asked for, marked for
            // deletion, so a stop does not split those steps.
            if (ctx.StopSeen()) break;
        }
    }
    // Reached after a break too: without the QUIT the server would drop the deletes of messages
    // already saved.
    session.Quit();
    SetResult(ctx, "POP3_RESULT", session.LastReply().empty() ? std::string() : session.LastReply() + "\r\n");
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
    // Kept apart from mail, from which the message text is built; these addresses go only into the
    // envelope's recipients.
    std::vector<std::string> blindCopies;
    if (const std::optional<std::string> blind = SettingIfSet(ctx, "SMTP_BCCLIST")) blindCopies = SplitAddressList(*blind);
    mail.Date = CurrentMailDate();
    mail.MessageId = NewMessageId(mail.SenderAddress);

    TMailStatus status(ctx, "SENDMAIL_STATUS", "Sendmail Status");
    TReplies replies;
    replies.Status = &status;
    TCurlEasy easy;
    // libcurl copies string options, so the temporary texts passed here and below may end with
    // their statement.
    easy.Set(CURLOPT_URL, ServerUrl("smtp", pieces[1], PortSetting(ctx, "SMTP_PORT", kSmtpPort)).c_str());
    easy.Set(CURLOPT_MAIL_FROM, ("<" + mail.SenderAddress + ">").c_str());
    // libcurl does not copy a list, so this object must live until the transfer is over.
    TCurlList recipients;
    for (const auto* list : {&mail.To, &mail.Cc, &blindCopies})
        for (const std::string& address : *list) recipients.Append(ParseMailbox(address).Address);
    easy.Set(CURLOPT_MAIL_RCPT, recipients.Get());
    // User and password are handed over only with SMTP_AUTH on, and the login option limits the
    // sign-in to the LOGIN method.
    if (SettingIsOn(ctx, "SMTP_AUTH")) {
        easy.Set(CURLOPT_USERNAME, ReadSetting(ctx, "SMTP_USERID").c_str());
        easy.Set(CURLOPT_PASSWORD, ReadSetting(ctx, "SMTP_PASSWORD").c_str());
        easy.Set(CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    long connectMilliseconds = kSmtpConnectMilliseconds;
    // Taken as milliseconds, unlike POP3_TIMEOUT, which is in seconds. A value of 0 or less keeps
    // the default.
    if (const std::optional<std::string> timeout = SettingIfSet(ctx, "SMTP_TIMEOUT"); timeout && StrToIntOrZero(*timeout) > 0)
        connectMilliseconds = StrToIntOrZero(*timeout);
    easy.Set(CURLOPT_CONNECTTIMEOUT_MS, connectMilliseconds);
    // The read callback moves Sent forward in this object through the pointer set below, so it has
    // to stay in place during the transfer.
    TMessageSource source{BuildMessage(mail), 0, &status};
    easy.Set(CURLOPT_UPLOAD, 1L);
    easy.Set(CURLOPT_READFUNCTION, FeedMessage);
    easy.Set(CURLOPT_READDATA, &source);
    WatchReplies(easy, replies);
    // The result rests on the replies alone: if the server sent no line, LastLine is empty and the
    // script gets the text for a failed connection.
    PerformTransfer(easy, TransferPumpOf(ctx));
    // The reply that ended the send (a refusal included) is the result, not the goodbye after it.
    SetResult(ctx, "SMTP_RESULT", replies.LastLine.empty() ? kUnableToConnect : ReplyResult(replies.LastLine));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("RET", RetrievePOP3);
    dispatcher.Bind("SMT", SMTPSendMail);
    // Gives the log the line with the password masked; the command itself still gets the real one.
    dispatcher.BindLogText("RET", LoggedRetrieveLine);
}

}  // namespace mail_commands
