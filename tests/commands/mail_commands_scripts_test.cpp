// Whole runs of SMTPSendMail and RetrievePOP3 through runscript.exe against loopback servers: aiosmtpd storing
// each message (port in KOLVEX_SMTP_PORT_FILE, store in KOLVEX_SMTP_STORE) and Dovecot serving one maildir
// (port in KOLVEX_POP3_PORT_FILE, maildir in KOLVEX_POP3_MAILDIR; user kolvex, password secret; a log-in hook
// beside the maildir plays another client).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/loopback_fixture.h"
#include "tests/kit/script_harness.h"

namespace {

namespace fs = std::filesystem;

// The messages the SMTP server stored, in the order they came.
std::vector<fs::path> StoredMessages()
{
    // Counts up from 1.eml and stops at the first missing number, which keeps 10.eml after 9.eml
    // where a sorted listing would not. The store is not emptied between tests, so they compare
    // with the count taken before their run.
    std::vector<fs::path> messages;
    for (int n = 1; fs::exists(fs::path(Environment("KOLVEX_SMTP_STORE")) / (std::to_string(n) + ".eml")); ++n)
        messages.push_back(fs::path(Environment("KOLVEX_SMTP_STORE")) / (std::to_string(n) + ".eml"));
    return messages;
}

// The + 2 keeps the line break of the last header, so a search for a header with its closing
// "\r\n" also finds the last one. The message needs a blank line after its headers.
std::string HeaderBlock(const std::string& message) { return message.substr(0, message.find("\r\n\r\n") + 2); }

// Each test gets an empty mailbox, no log-in hook and an output folder of its own, but shares the
// two servers and the SMTP store with the others.
class MailScripts : public testing::Test {
protected:
    void SetUp() override
    {
        smtpPort_ = PortIn("KOLVEX_SMTP_PORT_FILE");
        pop3Port_ = PortIn("KOLVEX_POP3_PORT_FILE");
        // A fatal failure in SetUp keeps the test body from running, so no script is started
        // without a port.
        ASSERT_FALSE(smtpPort_.empty());
        ASSERT_FALSE(pop3Port_.empty());
        maildir_ = Environment("KOLVEX_POP3_MAILDIR");
        // In a maildir a message waits in new and moves to cur once a client's session has seen
        // it, so both have to be emptied.
        for (const char* sub : {"new", "cur"})
            for (const auto& entry : fs::directory_iterator(maildir_ / sub)) fs::remove(entry.path());
        // A hook left behind by a run that was cut short would otherwise act on this test's
        // log-ins.
        RemoveLoginHook();
        out_ = fs::path(harness_.Folder()) / "out";
        fs::create_directories(out_);
    }

    void TearDown() override { RemoveLoginHook(); }

    // A shell script the server runs at every log-in, with the maildir as its argument ($1).
    void SetLoginHook(const std::string& script) const
    {
        // Binary mode keeps the line ends as plain LF, since a shell would take a CR as part of
        // the command. The temporary stream closes at the end of the statement, so the script is
        // complete before the next log-in.
        std::ofstream(maildir_.parent_path() / "login-hook.sh", std::ios::binary) << script;
    }
    void RemoveLoginHook() const
    {
        // Removing a file that does not exist is no error here, so this can run before as well as
        // after each test.
        fs::remove(maildir_.parent_path() / "login-hook.sh");
        fs::remove(maildir_ / "logins");
    }

    // The names of the messages left in the mailbox, as they were delivered.
    std::vector<std::string> MessagesLeft() const
    {
        std::vector<std::string> names;
        // In cur the server appends flags after a colon, as in "3.large:2,S"; cutting there gives
        // back the delivered name. A name without a colon stays whole.
        for (const char* sub : {"new", "cur"})
            for (const auto& entry : fs::directory_iterator(maildir_ / sub))
                names.push_back(entry.path().filename().string().substr(0, entry.path().filename().string().find(':')));
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    TScriptRun Run(const std::string& lines, const std::string& parameters = {}) const
    {
        TScriptOptions options;
        options.Parameters = parameters;
        // The ports are set ahead of the test's own lines, so a test can override them with a
        // later Let, as the one for a refused connection does.
        return harness_.RunScript("Let>SMTP_PORT=" + smtpPort_ + "\nLet>POP3_PORT=" + pop3Port_ + "\nLet>OUT=" +
                                      out_.string() + "\n" + lines,
                                  options);
    }

    // Puts a message into the mailbox as a delivery would.
    void Deliver(const std::string& name, const std::string& message) const
    {
        // Binary mode keeps the message's CRLF line ends as given, and the file is closed before a
        // run can log in.
        std::ofstream(maildir_ / "new" / name, std::ios::binary) << message;
    }

    // Returns the list of message files and the last POP3 result with a | between them. Callers
    // that want only the files cut at the first |. The settings run before the command and must
    // end with a line break.
    std::string Fetch(const std::string& settings = {}) const
    {
        return Run(settings + "RetrievePOP3>127.0.0.1,kolvex,secret,%OUT%\nLet>MACRO_RESULT=%POP3_MSGFILES%|%POP3_RESULT%")
            .Result();
    }

    TScriptHarness harness_;
    std::string smtpPort_;
    std::string pop3Port_;
    fs::path maildir_;
    fs::path out_;
};

TEST_F(MailScripts, AMailWithAttachmentsIsSentAndFetchedBack)
{
    // The length has to be given because the content starts with a zero byte, where a plain
    // literal would end at once.
    harness_.WriteFile("figures.bin", std::string("\x00\x01\xFF\r\n.\r\n", 7));
    harness_.WriteFile("notes.txt", "first\r\nsecond\r\n");
    const size_t before = StoredMessages().size();
    // The sender's name is left empty, so the default one must appear in From. The last attachment
    // does not exist, and the mail must go out all the same.
    const TScriptRun sent = Run("Let>SMTP_CCLIST=dora@example.org\nLet>SMTP_BCCLIST=eve@example.org\n"
                                "Let>SMTP_RECEIPT=1\nLet>SENDMAIL_STATUS=0\n"
                                "SMTPSendMail>bob@example.org;carl@example.org,127.0.0.1,ann@example.org,,Figures,Hello Bob,"
                                + harness_.Folder() + "\\figures.bin;" + harness_.Folder() + "\\notes.txt;" +
                                harness_.Folder() + "\\missing.txt\nLet>MACRO_RESULT=%SMTP_RESULT%");
    EXPECT_EQ(sent.Result(), "250 Message accepted for delivery") << sent.Errors;
    const std::vector<fs::path> stored = StoredMessages();
    // Must be fatal, because back() on an empty list below would be undefined.
    ASSERT_EQ(stored.size(), before + 1);
    const std::string message = ReadWholeFile(stored.back());
    const std::string headers = HeaderBlock(message);
    // Date and Message-ID are checked by their beginnings only, since their values differ from run
    // to run.
    for (const char* expected : {"From: Tavrix User <ann@example.org>\r\n", "Reply-To: ann@example.org\r\n",
                                 "To: bob@example.org, carl@example.org\r\n", "Cc: dora@example.org\r\n",
                                 "Subject: Figures\r\n", "X-Mailer: Drellan 10.1.02\r\n",
                                 "Disposition-Notification-To: Tavrix User <ann@example.org>\r\n", "\r\nDate: ",
                                 "\r\nMessage-ID: <"})
        EXPECT_NE(headers.find(expected), std::string::npos) << expected << "\n" << headers;
    // The blind copy may appear nowhere in the message, yet the envelope below must name its
    // recipient.
    EXPECT_EQ(message.find("eve@example.org"), std::string::npos);
    // The server keeps the envelope beside the message: the sender first, then the recipients in
    // the order To, Cc, Bcc.
    std::string envelope = ReadWholeFile(fs::path(stored.back()).replace_extension(".env"));
    EXPECT_EQ(envelope, "ann@example.org\nbob@example.org\ncarl@example.org\ndora@example.org\neve@example.org\n");

    // Feeds the sent message back as incoming mail, so one test covers both building and taking
    // apart.
    Deliver("1.sent", message);
    const std::string fetched = Fetch();
    const std::string first = (out_ / "MSG1.TXT").string();
    // The list names the message file only; the body and the attachments saved beside it are not
    // in it.
    EXPECT_EQ(fetched.substr(0, fetched.find('|')), first) << fetched;
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1.TXT"), message);
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1_BODY1.TXT"), "Hello Bob");
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1_figures.bin"), std::string("\x00\x01\xFF\r\n.\r\n", 7));
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1_notes.txt"), "first\r\nsecond\r\n");
}

// A file named by the ANSI code page, as the program names its files.
std::string ReadAnsiNamedFile(const std::string& path)
{
    // A missing file gives an empty text, so the comparison fails with a message instead of an
    // exception.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(MailScripts, NamedRecipientsAndTextsBeyondAsciiGoOutEncodedAndNamesComeBackDecoded)
{
    const std::string attachment = harness_.WriteFile("caf\xE9.txt", "coffee");
    const size_t before = StoredMessages().size();
    // The literals are split after \xE9 and \xDF because a hexadecimal escape takes every hex
    // digit that follows, and the next letter e is one.
    const TScriptRun sent = Run("Let>SENDMAIL_STATUS=0\nLet>SMTP_CCLIST=Dora Dean <dora@example.org>\n"
                                "SMTPSendMail>J\xF6rg <joerg@example.org>;Bob Smith <bob@example.org>,127.0.0.1,ann@example.org,"
                                "Ren\xE9" "e,Gr\xFC\xDF" "e,Body," + attachment + "\nLet>MACRO_RESULT=%SMTP_RESULT%");
    EXPECT_EQ(sent.Result(), "250 Message accepted for delivery") << sent.Errors;
    const std::vector<fs::path> stored = StoredMessages();
    ASSERT_EQ(stored.size(), before + 1);
    // The envelope holds bare addresses; the names in front of them belong to the headers alone.
    EXPECT_EQ(ReadWholeFile(fs::path(stored.back()).replace_extension(".env")),
              "ann@example.org\njoerg@example.org\nbob@example.org\ndora@example.org\n");
    const std::string message = ReadWholeFile(stored.back());
    // The added "\r\n" lets a pattern that starts with a line break match the first header too.
    // The message is searched as well because Content-Disposition stands in a part, below the
    // header block.
    for (const char* expected : {"\r\nFrom: =?windows-1252?Q?Ren=E9e?= <ann@example.org>\r\n",
                                 "\r\nTo: =?windows-1252?Q?J=F6rg?= <joerg@example.org>, Bob Smith <bob@example.org>\r\n",
                                 "\r\nCc: Dora Dean <dora@example.org>\r\n", "\r\nSubject: =?windows-1252?Q?Gr=FC=DFe?=\r\n",
                                 "\r\nContent-Disposition: attachment; filename*=windows-1252''caf%E9.txt\r\n"})
        EXPECT_NE(("\r\n" + HeaderBlock(message) + message).find(expected), std::string::npos) << expected << "\n" << message;

    // Back, with a message from a mailer that names its attachments in UTF-8.
    Deliver("1.sent", message);
    // The first part gives its name only in Content-Type, the second in Content-Disposition, so
    // both places have to be read.
    Deliver("2.other", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                       "Content-Type: text/plain; name=\"=?UTF-8?B?w6l0w6kudHh0?=\"\r\n\r\nsummer\r\n--b\r\n"
                       "Content-Disposition: attachment; filename*=UTF-8''%E2%82%AC%CE%A9.txt\r\n\r\neuro\r\n--b--\r\n");
    Fetch();
    EXPECT_EQ(ReadAnsiNamedFile((out_ / "MSG1_").string() + "caf\xE9.txt"), "coffee");
    EXPECT_EQ(ReadAnsiNamedFile((out_ / "MSG2_").string() + "\xE9t\xE9.txt"), "summer");
    // The euro sign exists in windows-1252 as byte 80, while the omega after it does not and
    // becomes an underscore.
    EXPECT_EQ(ReadAnsiNamedFile((out_ / "MSG2_").string() + "\x80_.txt"), "euro");
}

TEST_F(MailScripts, ASubjectWithLineBreaksAddsNoHeader)
{
    const size_t before = StoredMessages().size();
    // %CR%%LF% puts a real line break into the subject. It must go out as one space, so the text
    // after it stays part of the Subject line and does not become a Bcc header.
    Run("Let>SENDMAIL_STATUS=0\nLet>CRLF=%CR%%LF%\nLet>S=Hi%CRLF%Bcc: eve@example.org\n"
        "SMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,%S%,Body,");
    const std::vector<fs::path> stored = StoredMessages();
    ASSERT_EQ(stored.size(), before + 1);
    const std::string headers = HeaderBlock(ReadWholeFile(stored.back()));
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Subject: Hi Bcc: eve@example.org\r\n"), std::string::npos) << headers;
}

TEST_F(MailScripts, LoginAuthenticationTakesTheRightPasswordOnly)
{
    // Both runs share these lines and differ only in the password set before them.
    const std::string send = "Let>SMTP_AUTH=1\nLet>SMTP_USERID=kolvex\nLet>SENDMAIL_STATUS=0\n"
                             "SMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,S,B,\n"
                             "Let>MACRO_RESULT=%SMTP_RESULT%";
    const size_t before = StoredMessages().size();
    const TScriptRun accepted = Run("Let>SMTP_PASSWORD=secret\n" + send);
    EXPECT_EQ(accepted.Result(), "250 Message accepted for delivery") << accepted.Errors;
    const std::vector<fs::path> stored = StoredMessages();
    ASSERT_EQ(stored.size(), before + 1);
    EXPECT_EQ(ReadWholeFile(fs::path(stored.back()).replace_extension(".auth")), "kolvex\n");

    const TScriptRun refused = Run("Let>SMTP_PASSWORD=wrong\n" + send);
    // 535 is SMTP's reply for failed authentication. The text after the code is the server's own
    // and is not compared.
    EXPECT_EQ(refused.Result().substr(0, 4), "535 ") << refused.Result();
    // Still the count after the accepted mail: the refused run stored nothing.
    EXPECT_EQ(StoredMessages().size(), before + 1);
}

// The status window's text from outside: the one line of its static.
std::string StatusWindowText()
{
    // Without a window or its static the text stays empty, which is normal before the run opens
    // the window and after it closes it.
    const HWND window = ::FindWindowA("TfrmFTPStatus", nullptr);
    const HWND line = window ? ::FindWindowExA(window, nullptr, "Static", nullptr) : nullptr;
    char text[256] = "";
    // Across processes this sends no message to the window, so a busy run cannot hold up the
    // watcher.
    if (line) ::GetWindowTextA(line, text, sizeof(text));
    return text;
}

// The texts the status window showed while a run went on, and the run.
struct TWatchedRun {
    TScriptRun Run;
    std::vector<std::string> Texts;
};

// Runs the script on a second thread while this one polls the window, and returns once the run has
// ended.
TWatchedRun WatchStatusWindow(const std::function<TScriptRun()>& run)
{
    // The async policy is required: a deferred task would never report ready and the loop below
    // would not end.
    auto running = std::async(std::launch::async, run);
    std::vector<std::string> texts;
    while (running.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        const std::string text = StatusWindowText();
        // Keeps changes only: readings of "", "1024", "1024", "2048" are stored as "", "1024",
        // "2048".
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    return {running.get(), texts};
}

// The largest byte count among the texts; 0 when none is a count.
long long LargestCount(const std::vector<std::string>& texts)
{
    long long largest = 0;
    // The test for an empty text is needed because all_of is true for an empty range, and stoll
    // would then throw.
    for (const std::string& text : texts)
        if (!text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
            largest = std::max(largest, std::stoll(text));
    return largest;
}

// The window is read from outside every few milliseconds, so the last count before the server's closing
// reply may come and go unseen: the counts seen must grow, and reach well into the message.
TEST_F(MailScripts, TheStatusWindowCountsTheBytesSentAndReceived)
{
    // Large enough for the transfer to last over many readings. The checks ask for a count above
    // half of it, 4194304.
    constexpr long long kLarge = 8 * 1024 * 1024;
    harness_.WriteFile("large.bin", std::string(kLarge, 'x'));
    // SENDMAIL_STATUS is left unset here, unlike in most other sending tests, because the window
    // has to be shown.
    const TWatchedRun sent = WatchStatusWindow([&] {
        return Run("SMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,S,B," + harness_.Folder() +
                   "\\large.bin\nLet>MACRO_RESULT=%SMTP_RESULT%");
    });
    EXPECT_EQ(sent.Run.Result(), "250 Message accepted for delivery") << sent.Run.Errors;
    EXPECT_GT(LargestCount(sent.Texts), kLarge / 2) << testing::PrintToString(sent.Texts);
    // The window must be gone once the run is over.
    EXPECT_EQ(::FindWindowA("TfrmFTPStatus", nullptr), nullptr);

    Deliver("large.msg", "Subject: large\r\n\r\n" + std::string(kLarge, 'y') + "\r\n");
    const TWatchedRun fetched = WatchStatusWindow([&] {
        return Run("RetrievePOP3>127.0.0.1,kolvex,secret,%OUT%\nLet>MACRO_RESULT=%POP3_MSGFILES%");
    });
    EXPECT_EQ(fetched.Run.Result(), (out_ / "MSG1.TXT").string()) << fetched.Run.Errors;
    EXPECT_GT(LargestCount(fetched.Texts), kLarge / 2) << testing::PrintToString(fetched.Texts);
}

TEST_F(MailScripts, ARefusedConnectionIsReported)
{
    // Overrides the port set by Run with one where no server is expected, and the timeout bounds
    // the wait.
    const TScriptRun run = Run("Let>SMTP_PORT=9\nLet>SMTP_TIMEOUT=2000\n"
                               "SMTPSendMail>bob@example.org,127.0.0.1,ann@example.org,Ann,S,B,\n"
                               "Let>MACRO_RESULT=%SMTP_RESULT%");
    EXPECT_EQ(run.Result(), "Unable to connect to server") << run.Errors;
}

TEST_F(MailScripts, ARefusedRecipientIsTheResultNotTheGoodbyeAfterIt)
{
    const size_t before = StoredMessages().size();
    const TScriptRun run = Run("Let>SENDMAIL_STATUS=0\nSMTPSendMail>not <an> address,127.0.0.1,ann@example.org,Ann,S,B,\n"
                               "Let>MACRO_RESULT=%SMTP_RESULT%");
    // The server's reply to the bad recipient must survive the closing exchange, whose own reply
    // comes later.
    EXPECT_EQ(run.Result(), "501 Syntax: RCPT TO: <address> [SP <mail-parameters>]") << run.Errors;
    EXPECT_EQ(StoredMessages().size(), before);
}

// The second part has no headers at all, which MIME takes as plain text. The first is an image
// without a name.
const std::string kSimple = "Subject: one\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                            "--b\r\nContent-Type: image/png\r\n\r\nxx\r\n--b\r\n\r\nsecond part text\r\n--b--\r\n";

TEST_F(MailScripts, MessageNumbersSkipTakenFilesAndTextPartsKeepTheirPosition)
{
    // Occupies the first number, so the fetched message has to take the next free one, 2.
    std::ofstream(out_ / "MSG1.TXT") << "taken";
    Deliver("1.a", kSimple);
    const std::string fetched = Fetch();
    EXPECT_EQ(fetched.substr(0, fetched.find('|')), (out_ / "MSG2.TXT").string()) << fetched;
    // The 2 after BODY is the position among all parts: the image before it is counted though it
    // is not text.
    EXPECT_EQ(ReadWholeFile(out_ / "MSG2_BODY2.TXT"), "second part text");
    EXPECT_FALSE(fs::exists(out_ / "MSG2_BODY1.TXT"));
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1.TXT"), "taken");
}

TEST_F(MailScripts, TheSizeLimitLeavesLargeMessagesAndDeleteRemovesTheFetched)
{
    Deliver("1.small", kSimple);
    // The body alone is 11264 bytes, over a limit of 10 kilobytes, while the small message has
    // under 200 bytes and passes. A limit counted in bytes would hold back both.
    Deliver("2.large", "Subject: big\r\n\r\n" + std::string(11 * 1024, 'x') + "\r\n");
    const std::string fetched = Fetch("Let>POP3_MSGSIZELIMIT=10\nLet>POP3_DELETE=1\n");
    EXPECT_EQ(fetched.substr(0, fetched.find('|')), (out_ / "MSG1.TXT").string()) << fetched;
    EXPECT_FALSE(fs::exists(out_ / "MSG2.TXT"));
    // Only the large one is left on the server.
    const std::string again = Fetch();
    // This fetch has no limit and takes number 2, because MSG1.TXT from the first run is still in
    // the folder.
    EXPECT_EQ(again.substr(0, again.find('|')), (out_ / "MSG2.TXT").string()) << again;
    EXPECT_NE(ReadWholeFile(out_ / "MSG2.TXT").find("Subject: big"), std::string::npos);
}

// Another client takes the first message away before the second log-in: numbers from an earlier log-in
// would then fetch and delete the wrong messages, the large one kept back by the size limit among them.
TEST_F(MailScripts, OneLogInFetchesAndDeletesByTheNumbersItListed)
{
    // The hook counts log-ins in the file logins and removes the first message at the second one.
    // The pattern for cur ends in * because flags may follow the name there.
    SetLoginHook("n=$(( $(cat \"$1/logins\" 2>/dev/null || echo 0) + 1 ))\necho $n > \"$1/logins\"\n"
                 "if [ $n = 2 ]; then rm -f \"$1\"/new/1.first \"$1\"/cur/1.first*; fi\n");
    Deliver("1.first", "Subject: first\r\n\r\nfirst text\r\n");
    Deliver("2.second", "Subject: second\r\n\r\nsecond text\r\n");
    Deliver("3.large", "Subject: large\r\n\r\n" + std::string(11 * 1024, 'x') + "\r\n");
    const std::string fetched = Fetch("Let>POP3_MSGSIZELIMIT=10\nLet>POP3_DELETE=1\n");
    // The list runs from the last message to the first, though the file numbers follow the
    // mailbox. The result is the reply to QUIT, the step at which POP3 carries out the deletions.
    EXPECT_EQ(fetched, (out_ / "MSG2.TXT").string() + ";" + (out_ / "MSG1.TXT").string() + "|+OK Logging out, messages deleted.\r\n");
    // One log-in in all, so the hook never came to remove the first message.
    EXPECT_EQ(ReadWholeFile(maildir_ / "logins"), "1\n");
    EXPECT_NE(ReadWholeFile(out_ / "MSG1.TXT").find("first text"), std::string::npos);
    EXPECT_NE(ReadWholeFile(out_ / "MSG2.TXT").find("second text"), std::string::npos);
    EXPECT_FALSE(fs::exists(out_ / "MSG3.TXT"));
    // The message over the size limit must stay, although deleting was asked for.
    EXPECT_EQ(MessagesLeft(), std::vector<std::string>{"3.large"});
}

TEST_F(MailScripts, AttachmentNamesFromTheServerStayInTheFolder)
{
    Deliver("1.evil", "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
                      "--b\r\nContent-Disposition: attachment; filename=\"..\\..\\evil.txt\"\r\n\r\nbad\r\n"
                      "--b\r\nContent-Disposition: attachment; filename=\"..\"\r\n\r\ndots\r\n--b--\r\n");
    Fetch();
    EXPECT_EQ(ReadWholeFile(out_ / "MSG1_evil.txt"), "bad");
    EXPECT_FALSE(fs::exists(out_.parent_path().parent_path() / "evil.txt"));
    // Windows drops trailing dots from a file name, so this also checks that no bare MSG1_ was
    // written.
    EXPECT_FALSE(fs::exists(out_ / "MSG1_.."));
}

TEST_F(MailScripts, AMissingOutputFolderIsReportedAndTheLogHidesThePassword)
{
    // The log lies in the harness folder and not in the output folder, whose missing subfolder is
    // what the run has to report.
    const std::string log = harness_.Folder() + "\\run.log";
    const TScriptRun run = Run("RetrievePOP3>127.0.0.1,kolvex,secret,%OUT%\\none\nLet>MACRO_RESULT=%POP3_RESULT%",
                               "LOGFILE=" + log);
    EXPECT_EQ(run.Result(), "Err: Output Directory Does Not Exist");
    const std::string whole = ReadWholeFile(log);
    // Just the password field is masked; the server and the user stay readable.
    EXPECT_NE(whole.find("RetrievePOP3>127.0.0.1,kolvex,***,"), std::string::npos) << whole;
    // Searches the whole log, so the password may not turn up in another line either.
    EXPECT_EQ(whole.find("secret"), std::string::npos) << whole;
}

}  // namespace
