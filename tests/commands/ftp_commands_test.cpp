// The FTP commands' own rules: remote folders and files of listed names, which server names may become
// local files, the local and remote files of a put, the status window's lines, and the run log's form.
#include "commands/ftp_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/transfer_status.h"
#include "interpreter/run_context.h"
#include "interpreter/variable_table.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace ftp_commands;

TEST(FtpNames, RemoteFoldersAndFilesOfListedNames)
{
    struct Case {
        std::string remote, folder, listLine, hostFile;
    };
    const Case cases[] = {
        {"report.txt", "", "report.txt", "report.txt"},
        {"/report.txt", "/", "report.txt", "/report.txt"},
        {"/pub/*.txt", "/pub", "a.txt", "/pub/a.txt"},
        {"pub\\sub\\*.txt", "pub/sub", "pub/sub/a.txt", "pub/sub/a.txt"},
        {"pub//a.txt", "pub", "a.txt", "pub/a.txt"},
        // A server that lists with folder parts: only the last part is the name, "/" and "\" alike.
        {"pub/*", "pub", "x\\y\\b.bin", "pub/b.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(HostFolderOf(c.remote), c.folder);
        EXPECT_EQ(HostFileOf(HostFolderOf(c.remote), LastPathPart(c.listLine)), c.hostFile);
    }
}

TEST(FtpNames, ListLinesWithParentOrCurrentFolderPartsAreSkipped)
{
    const std::pair<std::string, bool> cases[] = {
        {"a.txt", false}, {"..", true}, {"..\\evil", true}, {"a/../b", true}, {"./a", true}, {"a..b", true},
        {".hidden", false}, {"with space.txt", false},
    };
    for (const auto& [line, skipped] : cases) EXPECT_EQ(IsSkippedListLine(line), skipped) << line;
}

TEST(FtpNames, ServerNamesBecomeLocalFilesOnlyWhenSafe)
{
    const std::pair<std::string, bool> cases[] = {
        {"report.txt", true},   {"with space.txt", true}, {".hidden", true},   {"CONSOLE.txt", true},
        {"COM0", true},         {"LPT10", true},          {"", false},         {".", false},
        {"..", false},          {"a/b", false},           {"a\\b", false},     {"c:evil", false},
        {"a<b", false},         {"a>b", false},           {"a\"b", false},     {"a|b", false},
        {"a?b", false},         {"a*b", false},           {"tab\there", false}, {"CON", false},
        {"con.txt", false},     {"Nul.tar.gz", false},    {"aux", false},      {"PRN .log", false},
        {"com1", false},        {"LPT9.doc", false},
        // Windows cuts trailing dots and blanks, so these name the folder itself or its parent.
        {". ", false},          {". .", false},           {"...", false},      {".. ", false},
        {"a.", true},           {"del\x7F", false},
        // Superscript digits of code page 1252 make port devices too.
        {"COM\xB9", false},     {"lpt\xB2.txt", false},   {"COM\xB3 .log", false}, {"COM\xB4", true},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(IsSafeLocalName(name), safe) << "[" << name << "]";
}

TEST(FtpNames, MasksMatchLettersOfAnyCase)
{
    struct Case {
        std::string name, mask;
        bool matches;
    };
    const Case cases[] = {
        {"a.txt", "*.txt", true},   {"A.TXT", "*.txt", true},  {"a.txt.bak", "*.txt", false},
        {"ab.txt", "?.txt", false}, {"b.txt", "?.txt", true},  {"notes", "*", true},
        {"x", "x*", true},          {"with space.txt", "w*e.txt", true},
        {"", "*", true},            {"", "?", false},          {"abcabd", "*ab?", true},
        {"mississippi", "*sip*", true}, {"mississippi", "m*iss*ppi*x", false},
        // Many stars against a name they cannot match end at once instead of trying every split.
        {std::string(30, 'Z'), std::string(20, '*') + "+" + std::string(20, '*'), false},
        {std::string(40, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST(FtpNames, NamesToGetFromTheNameList)
{
    struct Case {
        std::string listing, remote;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a.txt\r\nb.txt\r\n", "/pub/a.txt", {"a.txt", "b.txt"}},
        {"a.txt\nb.bin\n\nC.TXT", "/pub/*.txt", {"a.txt", "C.TXT"}},
        {"\r\n\r\n", "*", {}},
        // Folder parts are cut off before the mask is applied; parent and current folder lines never count.
        {"pub/x.txt\r\nx\\y\\z.txt\r\n../up.txt\r\n./here.txt\r\nmy..txt\r\n", "*.txt", {"x.txt", "z.txt"}},
        // Only a line's last CR is its break; a lone CR stays in the name.
        {"a\rb\r\r\n", "f", {"a\rb\r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(NamesToGet(c.listing, c.remote), c.names) << c.remote;
}

TEST(FtpNames, ListLinesAMaskChooses)
{
    struct Case {
        std::string listing, mask;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a.txt\r\nB.TXT\r\nc.log\r\n", "*.txt", {"a.txt", "B.TXT"}},
        // The line stays as the server wrote it; the mask looks at its last part.
        {"pub/a.txt\nx\\y.txt\nz.log\n\n", "?.txt", {"pub/a.txt", "x\\y.txt"}},
        {"a.txt\r\n", "*.zip", {}},
        {"", "*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchingListLines(c.listing, c.mask), c.lines) << c.mask;
}

TEST(FtpNames, PutFilesAndTheirRemoteNames)
{
    struct Case {
        std::string local, remote, name, localFile, hostFile;
    };
    const Case cases[] = {
        {"C:\\data\\*.txt", "/up/", "a.txt", "C:\\data\\a.txt", "/up/a.txt"},
        {"C:\\data\\a.txt", "/up/b.txt", "a.txt", "C:\\data\\a.txt", "/up/b.txt"},
        {"C:*.txt", "up\\", "a.txt", "C:a.txt", "up\\a.txt"},
        // A bare mask is in the current folder, not at the root of the drive.
        {"*.txt", "/", "a.txt", "a.txt", "/a.txt"},
        {"C:\\data\\*.txt", "ftp:", "a.txt", "C:\\data\\a.txt", "ftp:a.txt"},
        // A folder written with "/" is the folder, not the current folder of the drive.
        {"C:/data/*.txt", "/up/", "a.txt", "C:/data/a.txt", "/up/a.txt"},
        {"data/sub\\*.txt", "/", "a.txt", "data/sub\\a.txt", "/a.txt"},
        {"C:\\data/a.txt", "x", "a.txt", "C:\\data/a.txt", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local + " " + c.remote);
        EXPECT_EQ(PutLocalFileOf(c.local, c.name), c.localFile);
        EXPECT_EQ(PutHostFileOf(c.remote, c.name), c.hostFile);
    }
}

TEST(FtpModes, TransferAndListModesInAnyCase)
{
    EXPECT_TRUE(IsBinaryMode("I"));
    EXPECT_TRUE(IsBinaryMode("i"));
    EXPECT_FALSE(IsBinaryMode("A"));
    EXPECT_FALSE(IsBinaryMode("II"));
    EXPECT_TRUE(IsNameListMode("l"));
    EXPECT_TRUE(IsNameListMode("L"));
    EXPECT_FALSE(IsNameListMode(""));
    EXPECT_FALSE(IsNameListMode("LIST"));
}

// A status window that keeps every text it was given.
class RecordingWindow final : public TransferStatusWindow {
public:
    void Show(const std::string&) override { shown = true; }
    bool Exists() const override { return shown; }
    void SetCaption(const std::string&) override {}
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::string Text() const override { return texts.empty() ? "" : texts.back(); }
    void Release() override { shown = false; }

    bool shown = true;
    std::vector<std::string> texts;
};

TEST(FtpStatusWindow, PasswordsReadAsStarsOfTheirLength)
{
    const std::pair<std::string, std::string> cases[] = {
        {"> PASS s3cret!pw", "> PASS *********"},
        {"> PASS a", "> PASS *"},
        {"> PASS ", "> PASS "},
        {"> PASS", "> PASS "},
        {"> PASSWORD", "> PASS ***"},
        {"> USER kolvex", "> USER kolvex"},
        {"< 230 Login successful.", "< 230 Login successful."},
    };
    for (const auto& [line, shown] : cases) {
        RecordingWindow window;
        TStatusFeed feed(&window);
        feed.Display(line);
        EXPECT_EQ(window.texts, std::vector<std::string>{shown}) << line;
    }
}

TEST(FtpStatusWindow, ByteCountsWithAndWithoutTheSizeOfA150Reply)
{
    RecordingWindow window;
    TStatusFeed feed(&window);
    feed.Progress(10);
    feed.Display("< 150 Opening BINARY mode data connection for big.bin (52428800 bytes).");
    feed.Progress(4096);
    feed.Display("< 226 Transfer complete.");
    feed.Progress(8192);  // the size stays until a command empties it
    feed.ClearSizeText();
    feed.Progress(5);
    feed.Display("< 150 File status okay. About to open data connection.");
    feed.Progress(6);
    EXPECT_EQ(window.texts, (std::vector<std::string>{
                                "Transmitted 10 bytes",
                                "< 150 Opening BINARY mode data connection for big.bin (52428800 bytes).",
                                "Receiving 4096 of 52428800 bytes",
                                "< 226 Transfer complete.",
                                "Receiving 8192 of 52428800 bytes",
                                "Transmitted 5 bytes",
                                "< 150 File status okay. About to open data connection.",
                                "Transmitted 6 bytes",
                            }));
}

TEST(FtpStatusWindow, WithoutAWindowNothingIsShownButTheSizeIsKept)
{
    TStatusFeed feed(nullptr);
    feed.Display("> PASS secret");
    feed.Display("< 150 Here (12 bytes)");
    RecordingWindow released;
    released.shown = false;
    TStatusFeed gone(&released);
    gone.Display("< 150 Here (12 bytes)");
    gone.Progress(3);
    EXPECT_TRUE(released.texts.empty());
    EXPECT_EQ(TextInParentheses("< 150 a (b) (c)"), "b");
    EXPECT_EQ(TextInParentheses("< 150 a (b"), "");
    EXPECT_EQ(ReplyCodeOf("< 221 Goodbye."), "221");
    EXPECT_EQ(ReplyCodeOf("<"), "");
}

TEST(FtpResults, SuccessNothingChosenOrTheErrorAndRefusedNames)
{
    EXPECT_EQ(ResultText(""), "Success");
    EXPECT_EQ(ResultText("550 No such file or directory."), "550 No such file or directory.");
    // A mask or listing that chose no file is not a success; a failing request still tells its own reply.
    EXPECT_EQ(BatchResultText("", 0), "No files found");
    EXPECT_EQ(BatchResultText("", 2), "Success");
    EXPECT_EQ(BatchResultText("530 Authentication failed.", 0), "530 Authentication failed.");
    EXPECT_EQ(BatchResultText("550 Not enough space.", 3), "550 Not enough space.");
    EXPECT_EQ(RefusedNamesText({"CON"}), "Refused unsafe local file name: CON");
    EXPECT_EQ(RefusedNamesText({"a|b", "x\ty"}), "Refused unsafe local file names: a|b, x?y");
}

TEST(FtpRunLog, ThePasswordPieceReadsStars)
{
    FakeHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
    SetRunStartSwitches(ctx.Vars);
    SetVariable("PW", "hunter2", ctx.Vars);
    SetVariable("HOST", "127.0.0.1", ctx.Vars);
    const std::pair<std::string, std::string> cases[] = {
        {"FTPGetFile>%HOST%,me,%PW%,21,C:\\in\\,*.txt,I", "FTPGetFile>127.0.0.1,me,***,21,C:\\in\\,*.txt,I"},
        {"  FTPDelFile>h,me,hunter2,21,a.txt", "FTPDelFile>h,me,***,21,a.txt"},
        {"FTPRenameFile>h,me,%PW%,21,a,%HOST%", "FTPRenameFile>h,me,***,21,a,127.0.0.1"},
    };
    for (const auto& [line, logged] : cases) EXPECT_EQ(LoggedLine(ctx, line), logged) << line;
}

}  // namespace
