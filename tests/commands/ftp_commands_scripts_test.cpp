// Whole runs of the FTP commands against a writable loopback FTP server (pyftpdlib): gets, puts, listings and
// the remote file commands in passive and active mode, the server's refusals in FTP_RESULT, 50 MB both ways,
// the status window during a transfer, a stop that ends a transfer, and the run log without the password.
// The fixture gives the server's port in KOLVEX_FTPW_PORT_FILE, the folder it serves in KOLVEX_FTPW_ROOT, and
// a port where nothing ever answers in KOLVEX_FTPW_SILENT_PORT_FILE.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/loopback_fixture.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/wait_for.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
// The transfer window comes and goes within a transfer: look for it often.
constexpr milliseconds kPollStep(5);

// The scripts and the search of the run log share this constant, so the log test looks for exactly
// the text that was sent.
const std::string kPassword = "s3cret!pw";

// Lists one level, folders included. A set makes the order of the listing irrelevant, and a
// missing folder throws, which fails the test.
std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Splits at LF and drops one CR before it, so both kinds of line end give the same lines. For
// "a.txt\r\nb.txt" the first cut is at 6 and gives "a.txt", then the rest from 7 gives "b.txt".
// Blank lines vanish and equal lines become one.
std::set<std::string> LinesOf(const std::string& text)
{
    std::set<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end runs to the end of the text; start then moves past the
        // size and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.insert(line);
        start = end + 1;
    }
    return lines;
}

// Waits for a condition that something else brings about, looking every few milliseconds.
std::string StatusText(HWND window)
{
    // Takes the first Static child of the window. If there is none, or the window has just closed,
    // the buffer stays empty and the caller simply looks again.
    const HWND text = ::FindWindowExA(window, nullptr, "Static", nullptr);
    char buffer[512] = {};
    if (text) ::GetWindowTextA(text, buffer, sizeof(buffer));
    return buffer;
}

class FtpScripts : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so a missing server gives one
    // clear message and no chain of failed transfers.
    void SetUp() override
    {
        ASSERT_FALSE(port_.empty()) << "no FTP server";
        ASSERT_TRUE(fs::is_directory(root_)) << root_;
    }

    // The script after the lines that name the server and the account (H, U, P, PORT) and a mode
    // line, with "LOCAL" standing for the harness's folder.
    std::string Script(const std::string& lines, const std::string& user = "kolvex", bool passive = true) const
    {
        std::string body = lines;
        // The match is on capital letters, so "Local" in a Windows path is left alone. Each search
        // starts after the place just replaced.
        for (size_t at = body.find("LOCAL"); at != std::string::npos; at = body.find("LOCAL", at + 1))
            body.replace(at, 5, harness_.Folder());
        // The account goes in as variables, which lets the test lines use %H%, %U%, %P% and %PORT%
        // and stay the same whatever port the fixture picked.
        return "Let>H=127.0.0.1\nLet>U=" + user + "\nLet>P=" + kPassword + "\nLet>PORT=" + port_ +
               "\nLet>FTP_PASSIVE=" + (passive ? "1" : "0") + "\n" + body;
    }

    // Blocks until the script has ended. The order of the last parameters differs from Script's:
    // here the mode comes first and the account last, because most tests change the mode and few
    // the account.
    TScriptRun Run(const std::string& lines, bool passive = true, const TScriptOptions& options = {},
                   const std::string& user = "kolvex") const
    {
        return harness_.RunScript(Script(lines, user, passive), options);
    }

    // A fresh local folder of the harness, written with its trailing backslash.
    std::string LocalFolder(const std::string& name) const
    {
        // An existing folder is no error here. The trailing backslash matters to the commands: it
        // marks the local name as a folder to put files into, where a name without it is one file.
        fs::create_directories(fs::path(harness_.Folder()) / name);
        return harness_.Folder() + "\\" + name + "\\";
    }

    const TScriptHarness harness_;
    const std::string port_ = PortIn("KOLVEX_FTPW_PORT_FILE");
    const fs::path root_ = Environment("KOLVEX_FTPW_ROOT");
};

TEST_F(FtpScripts, GetsFetchFilesInPassiveAndActiveMode)
{
    // Each mode writes to names of its own, such as into_p and into_a, so the active pass cannot
    // succeed on files left by the passive one.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const std::string mode = passive ? "p" : "a";
        const std::string into = LocalFolder("into_" + mode);
        const std::string one = harness_.Folder() + "\\one_" + mode + ".txt";
        const std::string many = harness_.Folder() + "\\many_" + mode + ".txt";
        // FTP_RESULT is overwritten by the next FTP command, so it is saved in R1 and R2 in
        // between. The three gets also vary the spelling: with and without a leading slash, a
        // backslash, a mask in capitals and a small i must all work.
        const TScriptRun run = Run("FTPGetFile>%H%,%U%,%P%,%PORT%," + one + ",pub/a.txt,I\nLet>R1=%FTP_RESULT%\n"
                                   "FTPGetFile>%H%,%U%,%P%,%PORT%," + into + ",/pub/*.txt,i\nLet>R2=%FTP_RESULT%\n"
                                   "FTPGetFile>%H%,%U%,%P%,%PORT%," + many + ",pub\\*.TXT,I\n"
                                   "Let>MACRO_RESULT=%R1%|%R2%|%FTP_RESULT%",
                                   passive);
        EXPECT_EQ(run.Result(), "Success|Success|Success") << run.Errors;
        EXPECT_TRUE(run.Boxes.empty());
        EXPECT_EQ(ReadWholeFile(one), "alpha\r\n");
        // Into a folder the files keep their names; the mask leaves c.log on the server.
        EXPECT_EQ(NamesIn(into), (std::set<std::string>{"a.txt", "b.txt"}));
        EXPECT_EQ(ReadWholeFile(into + "b.txt"), "beta\r\n");
        // Into one file name each file overwrites it: one of the two is left.
        const std::string last = ReadWholeFile(many);
        EXPECT_TRUE(last == "alpha\r\n" || last == "beta\r\n") << last;
    }
}

TEST_F(FtpScripts, NamesFromTheServerNeverChooseAPathOutsideTheTargetFolder)
{
    // The target lies one level below the harness's folder, so a name starting with "..\" that was
    // followed would put its file into that folder, where the last check looks for it.
    const std::string into = LocalFolder("odd");
    const TScriptRun run =
        Run("FTPGetFile>%H%,%U%,%P%,%PORT%," + into + ",odd/*,I\nLet>MACRO_RESULT=%FTP_RESULT%");
    // "..\evil.txt" is passed over as a listed parent folder; "CON.txt" is a device's name.
    EXPECT_EQ(run.Result(), "Refused unsafe local file name: CON.txt") << run.Errors;
    // The file with an ordinary name is there although the command's result is a refusal: one
    // refused name does not undo the files that were fetched.
    EXPECT_EQ(NamesIn(into), (std::set<std::string>{"with space.txt"}));
    EXPECT_EQ(ReadWholeFile(into + "with space.txt"), "spaced\n");
    EXPECT_FALSE(fs::exists(fs::path(harness_.Folder()) / "evil.txt"));
}

TEST_F(FtpScripts, RefusalsOfTheServerAreTheResult)
{
    // The result is compared by its start alone, since the wording after a reply code belongs to
    // the server.
    struct Case {
        std::string name, lines, resultStart;
        std::string password = kPassword;
    };
    const std::string local = harness_.Folder() + "\\refused.txt";
    // In FTP, 550 means that the file or folder is not available and 530 that the login failed.
    // The last row gets no reply at all, so its text comes from the client's side.
    const Case cases[] = {
        {"a missing file", "FTPGetFile>%H%,%U%,%P%,%PORT%," + local + ",pub/none.txt,I", "550 "},
        {"a missing folder", "FTPGetFile>%H%,%U%,%P%,%PORT%," + local + ",nosuch/a.txt,I", "550 "},
        {"a wrong password", "FTPGetFile>%H%,%U%,wrong,%PORT%," + local + ",pub/a.txt,I", "530 "},
        {"a wrong password for a listing", "FTPGetDirList>%H%,%U%,wrong,%PORT%," + local + ",pub,L", "530 "},
        {"a delete of a missing file", "FTPDelFile>%H%,%U%,%P%,%PORT%,pub/none.txt", "550 "},
        {"a rename of a missing file", "FTPRenameFile>%H%,%U%,%P%,%PORT%,pub/none.txt,pub/x.txt", "550 "},
        // Nothing to move is not a success.
        {"a store of a missing local file", "FTPPutFile>%H%,%U%,%P%,%PORT%,LOCAL\\none.txt,/,I", "No files found"},
        {"a store of a mask that matches nothing", "FTPPutFile>%H%,%U%,%P%,%PORT%,LOCAL\\*.none,/,I", "No files found"},
        {"a get of a mask that matches nothing", "FTPGetFile>%H%,%U%,%P%,%PORT%,LOCAL\\,pub/*.zip,I", "No files found"},
        {"no server on the port", "FTPDelFile>%H%,%U%,%P%,1,pub/a.txt", "Couldn't connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = Run(c.lines + "\nLet>MACRO_RESULT=%FTP_RESULT%");
        // rfind with position 0 can match at the very start alone, so a result of 0 means "begins
        // with".
        EXPECT_EQ(run.Result().rfind(c.resultStart, 0), 0u) << run.Result() << run.Errors;
        EXPECT_TRUE(run.Boxes.empty());
    }
    // The rows share this local name, so the one check shows that no failed get or listing left a
    // file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(local));
}

TEST_F(FtpScripts, AServerThatNeverAnswersIsGivenUpAfterTheTimeout)
{
    const std::string silent = PortIn("KOLVEX_FTPW_SILENT_PORT_FILE");
    ASSERT_FALSE(silent.empty());
    // FTP_TIMEOUT bounds the wait; not set, or not a whole number of seconds, it is the client's 15 s.
    for (const char* timeout : {"1", "2"}) {
        SCOPED_TRACE(timeout);
        const auto started = std::chrono::steady_clock::now();
        const TScriptRun run = Run(std::string("Let>FTP_TIMEOUT=") + timeout + "\nFTPDelFile>%H%,%U%,%P%," + silent +
                                   ",pub/a.txt\nLet>MACRO_RESULT=%FTP_RESULT%");
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(run.Result().rfind("Timeout", 0), 0u) << run.Result() << run.Errors;
        EXPECT_GE(elapsed, seconds(std::stoi(timeout)));
        // The 10 seconds leave room for starting the program. For a timeout of 1 the limit is 11
        // seconds, for 2 it is 12, both below the default of 15, so a setting that was ignored
        // would fail here.
        EXPECT_LT(elapsed, seconds(std::stoi(timeout) + 10));
    }
}

TEST_F(FtpScripts, PutsStoreTheFilesAMaskMatchesButNoFolders)
{
    const std::string from = LocalFolder("up");
    // The temporary stream is destroyed at the end of the statement, so the file is written out
    // and closed before the script reads it.
    std::ofstream(from + "a.txt", std::ios::binary) << "one";
    std::ofstream(from + "b.txt", std::ios::binary) << "two";
    // A folder whose name fits *.txt: the mask must pass over it, and the listing of the server's
    // folder below would show it if it did not.
    fs::create_directories(from + "folder.txt");
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        // The server's folder outlives a run, and making a folder that exists would not give
        // "Success", so each mode makes its own.
        const std::string folder = passive ? "w_put_p" : "w_put_a";
        // The second put ends its remote path in a slash, so the files keep their names. The third
        // gives a full name with blanks around it and no leading slash; the blanks must be trimmed
        // for single.txt to have exactly that name.
        const TScriptRun run = Run("FTPMakeDir>%H%,%U%,%P%,%PORT%," + folder + "\nLet>R1=%FTP_RESULT%\n"
                                   "FTPPutFile>%H%,%U%,%P%,%PORT%," + from + "*.txt,/" + folder + "/,I\n"
                                   "Let>R2=%FTP_RESULT%\n"
                                   "FTPPutFile>%H%,%U%,%P%,%PORT%," + from + "a.txt, " + folder + "/single.txt ,I\n"
                                   "Let>MACRO_RESULT=%R1%|%R2%|%FTP_RESULT%",
                                   passive);
        EXPECT_EQ(run.Result(), "Success|Success|Success") << run.Errors;
        EXPECT_EQ(NamesIn(root_ / folder), (std::set<std::string>{"a.txt", "b.txt", "single.txt"}));
        EXPECT_EQ(ReadWholeFile(root_ / folder / "b.txt"), "two");
        EXPECT_EQ(ReadWholeFile(root_ / folder / "single.txt"), "one");
    }
}

TEST_F(FtpScripts, APutMaskWrittenWithSlashesTakesItsFilesFromItsFolder)
{
    std::string from = LocalFolder("slashed");
    std::ofstream(from + "s.txt", std::ios::binary) << "from the folder";
    // Windows takes both kinds of slash in a path, so the code that splits the folder from the
    // mask must do so too, or it would look for the files in the wrong place.
    std::replace(from.begin(), from.end(), '\\', '/');
    const TScriptRun run = Run("FTPMakeDir>%H%,%U%,%P%,%PORT%,w_slashed\n"
                               "FTPPutFile>%H%,%U%,%P%,%PORT%," + from + "*.txt,/w_slashed/,I\n"
                               "Let>MACRO_RESULT=%FTP_RESULT%");
    EXPECT_EQ(run.Result(), "Success") << run.Errors;
    EXPECT_EQ(ReadWholeFile(root_ / "w_slashed" / "s.txt"), "from the folder");
}

TEST_F(FtpScripts, ListingsFullAndNamesOnly)
{
    const std::string names = harness_.Folder() + "\\names.txt";
    const std::string full = harness_.Folder() + "\\full.txt";
    const std::string odd = harness_.Folder() + "\\odd.txt";
    // Mode L asks for bare names and is also taken as a small l; X gives full lines. The run uses
    // active mode, so the listings are tested over that kind of data connection.
    const TScriptRun run = Run("FTPGetDirList>%H%,%U%,%P%,%PORT%," + names + ",pub,l\nLet>R1=%FTP_RESULT%\n"
                               "FTPGetDirList>%H%,%U%,%P%,%PORT%," + full + ",/pub,X\nLet>R2=%FTP_RESULT%\n"
                               "FTPGetDirList>%H%,%U%,%P%,%PORT%," + odd + ",odd,L\n"
                               "Let>MACRO_RESULT=%R1%|%R2%|%FTP_RESULT%",
                               false);
    EXPECT_EQ(run.Result(), "Success|Success|Success") << run.Errors;
    EXPECT_EQ(LinesOf(ReadWholeFile(names)), (std::set<std::string>{"a.txt", "b.txt", "c.log"}));
    // A listing writes what the server listed, odd names and all.
    EXPECT_EQ(LinesOf(ReadWholeFile(odd)), (std::set<std::string>{"with space.txt", "CON.txt", "..\\evil.txt"}));
    const std::set<std::string> lines = LinesOf(ReadWholeFile(full));
    ASSERT_EQ(lines.size(), 3u) << ReadWholeFile(full);
    // Full lines are in the Unix style, where "-rw" opens the permissions of a plain file; a
    // folder's line would start with d.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("-rw", 0), 0u) << line;
    EXPECT_NE(ReadWholeFile(full).find(" c.log"), std::string::npos);
}

TEST_F(FtpScripts, ListingsOfAMaskOrOfOneFile)
{
    // The result defaults to "Success", so just the row that matches nothing has to name another
    // one.
    struct Case {
        std::string remote, mode;
        std::vector<std::string> names;  // the names the lines end with
        std::string result = "Success";
    };
    const Case cases[] = {
        {"pub/*.txt", "L", {"a.txt", "b.txt"}},
        {"/pub/*.TXT", "X", {"a.txt", "b.txt"}},
        {"pub/c.log", "L", {"c.log"}},
        {"/pub/a.txt", "X", {"a.txt"}},
        {"odd/with*", "X", {"with space.txt"}},
        {"pub/*.zip", "L", {}, "No files found"},
    };
    for (const bool passive : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.remote + "," + c.mode + (passive ? " passive" : " active"));
            const std::string local = harness_.Folder() + "\\listed.txt";
            // The rows share one local name. Without this a command that wrote nothing could pass
            // on the listing of the row before it; removing a file that is not there is no error.
            fs::remove(local);
            const TScriptRun run =
                Run("FTPGetDirList>%H%,%U%,%P%,%PORT%," + local + "," + c.remote + "," + c.mode + "\n"
                    "Let>MACRO_RESULT=%FTP_RESULT%",
                    passive);
            EXPECT_EQ(run.Result(), c.result) << run.Errors;
            const std::set<std::string> lines = LinesOf(ReadWholeFile(local));
            // With the counts equal and each expected name found below, there is no room for an
            // extra line.
            ASSERT_EQ(lines.size(), c.names.size()) << ReadWholeFile(local);
            for (const std::string& name : c.names) {
                // A full line has to end in a blank and the name. The blank keeps a longer name
                // that ends the same way from passing, as "xa.txt" would for "a.txt".
                const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                    return line == name || (c.mode == "X" && line.starts_with("-rw") && line.ends_with(" " + name));
                });
                EXPECT_TRUE(listed) << name << " in " << ReadWholeFile(local);
            }
        }
    }
}

TEST_F(FtpScripts, RemoteFilesAndFoldersAreMadeRenamedAndRemoved)
{
    const fs::path folder = root_ / "w_ops";
    // The result of the put is not saved, but the rename depends on it: had x.txt not arrived, the
    // rename would be refused with a 550.
    const TScriptRun made = Run("FTPMakeDir>%H%,%U%,%P%,%PORT%,w_ops\nLet>R1=%FTP_RESULT%\n"
                                "FTPPutFile>%H%,%U%,%P%,%PORT%," + harness_.WriteFile("x.txt", "x") + ",w_ops/x.txt,A\n"
                                "FTPRenameFile>%H%,%U%,%P%,%PORT%,w_ops/x.txt,w_ops/y.txt\n"
                                "Let>MACRO_RESULT=%R1%|%FTP_RESULT%");
    EXPECT_EQ(made.Result(), "Success|Success") << made.Errors;
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"y.txt"}));

    // A folder that still holds a file is refused; emptied, it goes.
    const TScriptRun removed = Run("FTPRemoveDir>%H%,%U%,%P%,%PORT%,w_ops\nLet>R1=%FTP_RESULT%\n"
                                   "FTPDelFile>%H%,%U%,%P%,%PORT%,w_ops/y.txt\nLet>R2=%FTP_RESULT%\n"
                                   "FTPRemoveDir>%H%,%U%,%P%,%PORT%,w_ops\n"
                                   "Let>MACRO_RESULT=%R1%|%R2%|%FTP_RESULT%",
                                   false);
    EXPECT_EQ(removed.Result().rfind("550 ", 0), 0u) << removed.Result() << removed.Errors;
    // The refusal's own text is the server's, so the two later results are looked for behind it
    // instead of comparing the whole string.
    EXPECT_NE(removed.Result().find("|Success|Success"), std::string::npos) << removed.Result();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FtpScripts, FiftyMegabytesGoBothWaysByteForByte)
{
    const std::string original = ReadWholeFile(root_ / "big.bin");
    // Checks the fixture's file first: 50 * 1024 * 1024 is 52428800 bytes. Were the file short or
    // missing, the comparisons below would prove little.
    ASSERT_EQ(original.size(), 50u * 1024 * 1024);
    const std::string down = harness_.Folder() + "\\down.bin";
    TScriptOptions options;
    // Two transfers of this size can take a slow machine a while, so the run is given four
    // minutes.
    options.Timeout = seconds(240);
    // The upload sends the file that the download wrote, so a damaged byte in either direction
    // shows in the last comparison.
    const TScriptRun run = Run("FTPGetFile>%H%,%U%,%P%,%PORT%," + down + ",big.bin,I\nLet>R1=%FTP_RESULT%\n"
                               "FTPMakeDir>%H%,%U%,%P%,%PORT%,w_big\n"
                               "FTPPutFile>%H%,%U%,%P%,%PORT%," + down + ",w_big/up.bin,I\n"
                               "Let>MACRO_RESULT=%R1%|%FTP_RESULT%",
                               true, options);
    EXPECT_EQ(run.Result(), "Success|Success") << run.Errors;
    // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both 50 MB strings on a
    // failure.
    EXPECT_TRUE(ReadWholeFile(down) == original);
    EXPECT_TRUE(ReadWholeFile(root_ / "w_big" / "up.bin") == original);
}

// The slow account's transfers last long enough to be looked at and stopped while they run.
TEST_F(FtpScripts, TheStatusWindowShowsTheTransferAndAStopEndsIt)
{
    const std::string down = harness_.Folder() + "\\slow.bin";
    const std::string shot = harness_.Folder() + "\\shot-taken";
    TScriptOptions options;
    // The harness stops the run once this file exists, which lets the test choose the moment:
    // after it has seen the window and taken its picture.
    options.StopWhenFileExists = shot;
    // RunScript blocks, so it runs on a second thread while this one watches the window. The
    // lambda holds references to the locals above; they live long enough because a future from
    // std::async waits for its thread when it is destroyed, and it is destroyed before them.
    auto running = std::async(std::launch::async, [&] {
        return Run("FTPGetFile>%H%,%U%,%P%,%PORT%," + down + ",big.bin,I\nLet>MACRO_RESULT=%FTP_RESULT%", true,
                   options, "slow");
    });
    HWND window = nullptr;
    std::string text;
    // Each look stores the window and its text in the outer variables, so after the wait they hold
    // what the last look saw, and a failure can print it.
    const bool counting = WaitFor([&] {
        window = ::FindWindowA(nullptr, "FTP Status");
        text = window ? StatusText(window) : "";
        return text.rfind("Transmitted ", 0) == 0 || text.rfind("Receiving ", 0) == 0;
    }, seconds(20), kPollStep);
    EXPECT_TRUE(counting) << text;
    if (counting) {
        // The picture is taken just when this variable names a folder; the rest of the test does
        // not depend on it.
        const char* screens = std::getenv("KOLVEX_SCREENS_DIR");
        if (screens) {
            fs::create_directories(screens);
            EXPECT_TRUE(SaveWindowPng(window, (fs::path(screens) / "ftp-status.png").string()));
        }
        EXPECT_NE(text.find(" bytes"), std::string::npos) << text;
    }
    // Gives the signal to stop. It stands outside the if, since without it a run whose window was
    // not found would go on until the transfer or the time limit ended it.
    std::ofstream(shot) << "taken";
    const auto started = std::chrono::steady_clock::now();
    // Waits for the run to end. The clock started right after the signal, so the 10 seconds
    // measure how quickly the stop cuts off the transfer.
    const TScriptRun run = running.get();
    EXPECT_FALSE(run.TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(10));
    // Stopped in the middle: the run ended on the transfer line, with less than the whole file.
    EXPECT_LT(fs::file_size(down), 50u * 1024 * 1024);
    EXPECT_EQ(::FindWindowA(nullptr, "FTP Status"), nullptr);
}

TEST_F(FtpScripts, FtpStatusZeroShowsNoWindow)
{
    const std::string down = harness_.Folder() + "\\quiet.bin";
    TScriptOptions options;
    // The downloaded file is itself the stop signal, so the run ends soon after its first data and
    // the slow transfer need not be waited for.
    options.StopWhenFileExists = down;
    auto running = std::async(std::launch::async, [&] {
        return Run("Let>FTP_STATUS=0\nFTPGetFile>%H%,%U%,%P%,%PORT%," + down + ",big.bin,I", true, options, "slow");
    });
    // Once the data arrives a window that was wanted would be there.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(down); }, seconds(20), kPollStep));
    EXPECT_EQ(::FindWindowA(nullptr, "FTP Status"), nullptr);
    EXPECT_FALSE(running.get().TimedOut);
}

TEST_F(FtpScripts, PasswordsStayOutOfTheRunLog)
{
    const std::string log = harness_.Folder() + "\\run.log";
    TScriptOptions options;
    options.Parameters = "LOGFILE=" + log;
    const std::string local = harness_.Folder() + "\\logged.txt";
    // The password reaches one command through %P% and the other as plain text in the line; the
    // log has to hide it in both.
    const TScriptRun run = Run("FTPGetFile>%H%,%U%,%P%,%PORT%," + local + ",pub/a.txt,I\n"
                               "FTPDelFile>%H%,%U%," + kPassword + ",%PORT%,pub/none.txt\n"
                               "Let>MACRO_RESULT=%FTP_RESULT%",
                               true, options);
    EXPECT_EQ(run.Result().rfind("550 ", 0), 0u) << run.Errors;
    const std::string logged = ReadWholeFile(log);
    // The logged line shows the values in place of the variables, with *** where the password
    // stood. The real port in the expected text proves that the other fields are kept.
    EXPECT_NE(logged.find("FTPGetFile>127.0.0.1,kolvex,***," + port_ + ","), std::string::npos) << logged;
    EXPECT_NE(logged.find("FTPDelFile>127.0.0.1,kolvex,***," + port_ + ",pub/none.txt"), std::string::npos) << logged;
    // The search begins at the first FTP command, because the Let>P line before it in the script
    // holds the password itself and is not part of this check.
    EXPECT_EQ(logged.find(kPassword, logged.find("FTPGetFile")), std::string::npos) << logged;
}

}  // namespace
