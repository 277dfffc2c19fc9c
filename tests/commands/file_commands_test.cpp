// The file commands that need no Windows header: AppendFile joining files (the target among its inputs), FileDate and FileTime.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "interpreter/errors.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace std::string_literals;
using namespace file_commands;

// The s suffix makes a std::string of the whole literal, so the NUL inside it counts: 9 bytes here
// and 10 in kSecondBytes. Reading up to a NUL, translating line ends or stopping at \x1A would
// change what the tests compare.
const std::string kFirstBytes = "first\0\r\n\xFF"s;
const std::string kSecondBytes = "\x1A second \r"s;

// One run with a scratch folder holding the two inputs "one" and "two".
struct FileRun : CommandTestRun {
    ScratchFolder folder;

    // The text handed to the base is what Value gives for a variable that no command has set. The
    // tests rely on it to tell a result that was left alone from one that was written.
    FileRun() : CommandTestRun("<not set>")
    {
        folder.Write("one", kFirstBytes);
        folder.Write("two", kSecondBytes);
    }

    std::string Bytes(const std::string& name) const { return ScratchFolder::ReadFileBytes(folder.File(name)); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so without the sort a
        // comparison with a written list could fail by chance.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- AppendFile -------------------------------------------------------------------------

TEST(AppendFile, WritesBothInputsIntoTheTargetEvenWhenTheTargetIsAnInput)
{
    struct Case {
        const char* first;
        const char* second;
        const char* target;
        std::string expected;
    };
    const Case cases[] = {
        {"one", "two", "new", kFirstBytes + kSecondBytes},
        {"one", "two", "one", kFirstBytes + kSecondBytes},
        {"one", "two", "two", kFirstBytes + kSecondBytes},
        {"one", "one", "one", kFirstBytes + kFirstBytes},
        {"two", "one", "old", kSecondBytes + kFirstBytes},  // a longer target is replaced, not overwritten in part
    };
    // Each case gets its own FileRun, because the cases whose target is "one" or "two" destroy an
    // input that the next case needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "+" + c.second + "->" + c.target);
        FileRun run;
        // With 100 bytes this is longer than the 19 bytes joined over it, so a target that was
        // opened without being cut would still end in x's.
        run.folder.Write("old", std::string(100, 'x'));
        run.Set("D", run.folder.Path() + "/");
        // The parameter text becomes, for the first case, "%D%one,%D%two,%D%new,RES": two inputs,
        // the target and the variable for the size.
        AppendFile(run.ctx, "%D%"s + c.first + ",%D%" + c.second + ",%D%" + c.target + ",RES", 0);
        EXPECT_EQ(run.Bytes(c.target), c.expected);
        // The result is the number of bytes written: 9 + 10 = 19 for two different inputs, 9 + 9 =
        // 18 for "one" joined to itself.
        EXPECT_EQ(run.Value("RES"), std::to_string(c.expected.size()));
        // No file of the work is left beside the target.
        std::vector<std::string> expectedNames{"old", "one", "two"};
        // Names() is sorted, and "new" sorts before "old", so putting it at the front keeps the
        // expected list in the same order.
        if (std::string(c.target) == "new") expectedNames.insert(expectedNames.begin(), "new");
        EXPECT_EQ(run.Names(), expectedNames);
    }
}

TEST(AppendFile, AMissingInputGivesMinusOneAndWritesNothing)
{
    struct Case {
        const char* first;
        const char* second;
    };
    // The input that cannot be read stands first in one case and second in the next, once as a
    // missing name and once as a folder. A failure on the second input must also come before the
    // target is touched.
    const Case cases[] = {{"missing", "two"}, {"one", "missing"}, {"sub", "two"}, {"one", "sub"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "+" + c.second);
        FileRun run;
        std::filesystem::create_directory(run.folder.File("sub"));
        run.folder.Write("target", "kept");
        run.Set("D", run.folder.Path() + "/");
        AppendFile(run.ctx, "%D%"s + c.first + ",%D%" + c.second + ",%D%target,RES", 0);
        EXPECT_EQ(run.Value("RES"), "-1");
        EXPECT_EQ(run.Bytes("target"), "kept");
        // The first call shows that an existing target keeps its bytes. This one shows that a
        // target that did not exist is not created either.
        AppendFile(run.ctx, "%D%"s + c.first + ",%D%" + c.second + ",%D%fresh,RES", 0);
        EXPECT_FALSE(std::filesystem::exists(run.folder.File("fresh")));
    }
}

TEST(AppendFile, EmptyInputsGiveAnEmptyTargetOfSizeZero)
{
    FileRun run;
    run.folder.Write("empty", "");
    run.Set("D", run.folder.Path() + "/");
    AppendFile(run.ctx, "%D%empty,%D%empty,%D%out,RES", 0);
    EXPECT_EQ(run.Value("RES"), "0");
    EXPECT_TRUE(std::filesystem::exists(run.folder.File("out")));
    EXPECT_EQ(run.Bytes("out"), "");
}

TEST(AppendFile, TheRestIsResolvedAsAWholeBeforeItIsCut)
{
    FileRun run;
    const std::string d = run.folder.Path() + "/";
    // The variable carries two commas of its own. Cutting the literal text first would find just
    // "%REST%" after the first comma, with no target and no result variable; resolving it first
    // gives the three missing fields.
    run.Set("REST", d + "two," + d + "out,RES");
    AppendFile(run.ctx, d + "one,%REST%", 0);
    EXPECT_EQ(run.Bytes("out"), kFirstBytes + kSecondBytes);
    EXPECT_EQ(run.Value("RES"), std::to_string(kFirstBytes.size() + kSecondBytes.size()));
}

TEST(AppendFile, ATargetThatCannotBeCreatedRaisesAndLeavesNoFileBehind)
{
    FileRun run;
    std::filesystem::create_directory(run.folder.File("sub"));
    run.Set("D", run.folder.Path() + "/");
    // One target lies in a folder that does not exist, the other is the name of an existing
    // folder. Both inputs are readable, so the failure can come from the target alone.
    const std::vector<std::string> targets = {"%D%no-such-folder/out", "%D%sub"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_THROW(AppendFile(run.ctx, "%D%one,%D%two," + target + ",RES", 0), EFileError);
        // The error is raised before the result variable is written, so it still shows the
        // starting text.
        EXPECT_EQ(run.Value("RES"), "<not set>");
        EXPECT_EQ(run.Names(), (std::vector<std::string>{"one", "sub", "two"}));
    }
}

TEST(AppendFile, APathHoldingANulNamesNoFile)
{
    FileRun run;
    const std::string one = run.folder.File("one");
    const std::string two = run.folder.File("two");
    // The system would read these paths only up to the NUL, that is as "one".
    EXPECT_EQ(JoinFiles(one + "\0x"s, two, run.folder.File("out")), -1);
    // An input with a NUL in its path gives -1, as a missing one does, while such a target raises.
    // The s suffix is needed here too: as a plain C string the literal would end at once and
    // append nothing.
    EXPECT_THROW(JoinFiles(one, two, one + "\0x"s), EFCreateError);
    EXPECT_EQ(run.Bytes("one"), kFirstBytes);
}

// ---- FileDate and FileTime ------------------------------------------------------------

// Sets the last write of `path` to the local date and time given.
void SetLocalWriteTime(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    // A tm counts years from 1900 and months from 0, so 2001 and 2 are stored as 101 and 1. The -1
    // in tm_isdst leaves it to mktime to find out whether daylight saving time applies on that
    // date.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(moment));
}

TEST(FileDateAndTime, GiveTheLastWriteInFixedWidthFields)
{
    FileRun run;
    // All the parts differ and most have one digit, so a swapped month and day, a missing leading
    // zero or a 12-hour clock would show: 16:05:06 must read "160506".
    SetLocalWriteTime(run.folder.File("one"), 2001, 2, 3, 16, 5, 6);
    run.Set("F", run.folder.File("one"));
    FileDate(run.ctx, "%F%,DATE", 0);
    FileTime(run.ctx, "%F%,TIME", 0);
    EXPECT_EQ(run.Value("DATE"), "20010203");
    EXPECT_EQ(run.Value("TIME"), "160506");
}

TEST(FileDateAndTime, AnythingButAnExistingFileIsNotFound)
{
    FileRun run;
    std::filesystem::create_directory(run.folder.File("sub"));
    const std::string d = run.folder.Path() + "/";
    // The three masks would each match "one" if the path were used as a search pattern, and the
    // last path would name "one" if it were read up to its NUL. A folder counts as not found as
    // well.
    const std::vector<std::string> paths = {d + "missing", d + "sub", d + "*", d + "o?e", d + "on*", "", d + "one\0x"s};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        run.Set("F", path);
        FileDate(run.ctx, "%F%,DATE", 0);
        FileTime(run.ctx, "%F%,TIME", 0);
        EXPECT_EQ(run.Value("DATE"), kFileNotFoundResult);
        EXPECT_EQ(run.Value("TIME"), kFileNotFoundResult);
    }
}

} // namespace
