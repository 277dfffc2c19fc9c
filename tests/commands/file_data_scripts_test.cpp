// Whole runs of the text and ini file commands through runscript.exe: results, boxes, bytes on disk, locked files and relative ini paths.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "ui/handles.h"

namespace {

using namespace std::string_literals;

// Holds a NUL, bytes above 127, a lone CR, a lone LF, a CRLF, a \x1A and trailing blanks. Text
// mode, C strings or trimming would each lose or change some of them.
const std::string kAwkwardBytes = "a\0b\xE9\xFF\r"s + "c\nd\r\n \t\x1A end  "s;

// Reads through the Windows API, so no line end is translated. A file that cannot be opened gives
// "<no file>", which makes a failed comparison tell a missing file from an empty one.
std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    TKernelHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return "<no file>";
    char buffer[4096];
    // At the end of the file ReadFile still succeeds but reports 0 bytes, so the loop has to test
    // the count as well as the return value.
    DWORD read = 0;
    while (::ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The process's current folder set for the scope (runscript.exe inherits it).
class CurrentFolderScope {
public:
    // The current folder belongs to the whole process, so the old one is kept and put back by the
    // destructor, also when a test leaves early through a failed ASSERT.
    explicit CurrentFolderScope(const std::string& folder)
    {
        char previous[MAX_PATH + 1] = {};
        // On success GetCurrentDirectoryA returns the length without the closing NUL, which is
        // just the count that assign needs.
        previous_.assign(previous, ::GetCurrentDirectoryA(sizeof(previous), previous));
        ::SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolderScope() { ::SetCurrentDirectoryA(previous_.c_str()); }
    // A copy would put the old folder back when it ended, while the first object's scope was still
    // running.
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::string previous_;
};

class FileDataScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.WriteFile("three.txt", "one\r\ntwo\r\nthree\r\n");
        harness.WriteFile("empty.txt", "");
        harness.WriteFile("data.ini", "[Main]\r\nName=Kolvex\r\nEmpty=\r\n");
    }

    TScriptHarness harness;
};

TEST_F(FileDataScripts, TextFileResults)
{
    // Each row holds a name, the script, the answers to its boxes, the expected MACRO_RESULT and
    // the expected boxes. The square brackets around %DATA% make an empty value visible. Error 3
    // is the Windows code for a path that was not found.
    const TScriptCase cases[] = {
        {"ReadLn of the last line", "ReadLn>%SCRIPT_DIR%\\three.txt,3,MACRO_RESULT", {}, "three", {}},
        {"ReadLn past the last line", "ReadLn>%SCRIPT_DIR%\\three.txt,4,MACRO_RESULT", {}, "##EOF##", {}},
        {"ReadLn of an empty file", "ReadLn>%SCRIPT_DIR%\\empty.txt,1,MACRO_RESULT", {}, "##EOF##", {}},
        {"ReadLn with a number from a variable",
         "Let>N=2\nReadLn>%SCRIPT_DIR%\\three.txt,N,MACRO_RESULT", {}, "two", {}},
        {"ReadLn with a line number that is no number",
         "ReadLn>%SCRIPT_DIR%\\three.txt,second,MACRO_RESULT", {}, "##NOFILE##", {}},
        {"ReadLn of a missing file", "ReadLn>%SCRIPT_DIR%\\missing.txt,1,MACRO_RESULT", {}, "##NOFILE##", {}},
        {"ReadFile of an empty file", "ReadFile>%SCRIPT_DIR%\\empty.txt,DATA\nLet>MACRO_RESULT=[%DATA%]", {}, "[]", {}},
        {"ReadFile of a missing file", "ReadFile>%SCRIPT_DIR%\\missing.txt,MACRO_RESULT", {}, "##NOFILE##", {}},
        {"WriteLn gives 0", "WriteLn>%SCRIPT_DIR%\\new.txt,MACRO_RESULT,text", {}, "0", {}},
        {"WriteLn into a missing folder gives the system's error number without a box",
         "WriteLn>%SCRIPT_DIR%\\no-such-folder\\new.txt,MACRO_RESULT,text", {}, "3", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(FileDataScripts, WriteLnAppendsLinesAndBytesSurviveAReadAndAWrite)
{
    harness.WriteFile("bytes.bin", kAwkwardBytes);
    // The order of the lines matters. The first WriteLn runs before WLN_NOCRLF is set and gets its
    // CRLF; "a" and "b" follow without one, which gives "first, with commas", CRLF, "ab". The copy
    // is written with the setting still on, as an added CRLF would make it differ from its source.
    const TScriptRun run = harness.RunScript(
        "Let>OUT=%SCRIPT_DIR%\\out.txt\n"
        "WriteLn>%OUT%,R1,first, with commas\n"
        "Let>WLN_NOCRLF=1\n"
        "WriteLn>%OUT%,R2,a\n"
        "WriteLn>%OUT%,R3,b\n"
        "ReadFile>%SCRIPT_DIR%\\bytes.bin,DATA\n"
        "WriteLn>%SCRIPT_DIR%\\copy.bin,R4,%DATA%\n"
        "Let>MACRO_RESULT=%R1%%R2%%R3%%R4%");
    // One digit from each of the four WriteLn results, so a single failure shows up in its own
    // place.
    EXPECT_EQ(run.Result(), "0000") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
    EXPECT_EQ(ReadBytes(harness.Folder() + "\\out.txt"), "first, with commas\r\nab");
    EXPECT_EQ(ReadBytes(harness.Folder() + "\\copy.bin"), kAwkwardBytes);
}

TEST_F(FileDataScripts, AFileLockedByAnotherProgram)
{
    const std::string path = harness.WriteFile("locked.txt", "line\r\n");
    // A share mode of 0 refuses other opens of the file. The handle stays open to the end of the
    // test, so both runs below meet the lock.
    const TKernelHandle lock(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);

    // ReadLn and WriteLn give the sharing violation as a result; ReadFile fails and ends the run.
    const TScriptRun results = harness.RunScript(
        "ReadLn>%SCRIPT_DIR%\\locked.txt,1,LINE\n"
        "WriteLn>%SCRIPT_DIR%\\locked.txt,WRITTEN,more\n"
        "Let>MACRO_RESULT=%LINE%|%WRITTEN%");
    // The two commands report the same error in different forms: ReadLn puts the code 32 into a
    // text, WriteLn gives the bare number.
    EXPECT_EQ(results.Result(), "##ERR## - Code : 32|32") << results.Errors;
    EXPECT_TRUE(results.Boxes.empty());

    const TScriptRun failed = harness.RunScript(
        "Let>MACRO_RESULT=before\nReadFile>%SCRIPT_DIR%\\locked.txt,DATA\nLet>MACRO_RESULT=after");
    // The last line of the script would have set "after", so "before" proves that the run ended at
    // ReadFile.
    EXPECT_EQ(failed.Result(), "before") << failed.Errors;
    // An ASSERT, because the next line reads Boxes[0], which must exist.
    ASSERT_EQ(failed.Boxes.size(), 1u);
    EXPECT_TRUE(failed.Boxes[0].starts_with("Error | Cannot open file \"" + path + "\".")) << failed.Boxes[0];
}

TEST_F(FileDataScripts, IniFileValuesAndErrors)
{
    const std::string missingBox = "Information | Line: 1 Ini file in ReadIniFile does not exist. | OK,Abort";
    // The rows work on the one data.ini that SetUp wrote, so the reads that expect "Kolvex" stand
    // before the row that replaces Name. Where "%MACRO_RESULT%" is expected, the command left the
    // variable unset and the reference stays as written.
    const TScriptCase cases[] = {
        {"existing key", "ReadIniFile>%SCRIPT_DIR%\\data.ini,Main,Name,MACRO_RESULT", {}, "Kolvex", {}},
        {"key letter case ignored", "ReadIniFile>%SCRIPT_DIR%\\data.ini,MAIN,name,MACRO_RESULT", {}, "Kolvex", {}},
        {"empty value", "ReadIniFile>%SCRIPT_DIR%\\data.ini,Main,Empty,V\nLet>MACRO_RESULT=[%V%]", {}, "[]", {}},
        {"missing key", "ReadIniFile>%SCRIPT_DIR%\\data.ini,Main,Nothing,V\nLet>MACRO_RESULT=[%V%]", {}, "[]", {}},
        {"missing section", "ReadIniFile>%SCRIPT_DIR%\\data.ini,Other,Name,V\nLet>MACRO_RESULT=[%V%]", {}, "[]", {}},
        {"value with commas written whole, in a new section",
         "EditIniFile>%SCRIPT_DIR%\\data.ini,New,List,a, b,c\nReadIniFile>%SCRIPT_DIR%\\data.ini,New,List,MACRO_RESULT",
         {}, "a, b,c", {}},
        {"existing key replaced",
         "Let>V=changed\nEditIniFile>%SCRIPT_DIR%\\data.ini,Main,Name,%V%\n"
         "ReadIniFile>%SCRIPT_DIR%\\data.ini,Main,Name,MACRO_RESULT",
         {}, "changed", {}},
        {"ReadIniFile of a missing file", "ReadIniFile>%SCRIPT_DIR%\\missing.ini,Main,Name,MACRO_RESULT", {},
         "%MACRO_RESULT%", {missingBox}},
        {"ReadIniFile without a key", "ReadIniFile>%SCRIPT_DIR%\\data.ini,Main,,MACRO_RESULT", {}, "%MACRO_RESULT%",
         {"Information | Line: 1 Error in ReadIniFile command. | OK,Abort"}},
        {"EditIniFile without a section", "EditIniFile>%SCRIPT_DIR%\\data.ini,,Name,x", {}, "%MACRO_RESULT%",
         {"Information | Line: 1 Error in EditIniFile command. | OK,Abort"}},
        {"EditIniFile of a missing file, answered OK",
         "EditIniFile>%SCRIPT_DIR%\\missing.ini,Main,Name,x\nLet>MACRO_RESULT=went on", {"OK"}, "went on",
         {"Information | Line: 1 Ini file in EditIniFile does not exist. | OK,Abort"}},
        {"Abort stops the run",
         "Let>MACRO_RESULT=before\nReadIniFile>%SCRIPT_DIR%\\missing.ini,Main,Name,V\nLet>MACRO_RESULT=after",
         {"Abort"}, "before", {"Information | Line: 2 Ini file in ReadIniFile does not exist. | OK,Abort"}},
        {"IGNOREERRORS shows nothing",
         "Let>IGNOREERRORS=1\nEditIniFile>%SCRIPT_DIR%\\missing.ini,Main,Name,x\n"
         "ReadIniFile>%SCRIPT_DIR%\\missing.ini,Main,Name,V\nLet>MACRO_RESULT=went on",
         {}, "went on", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
    // The Windows calls that write an ini value create a missing file, so this checks that
    // EditIniFile refused before any write, also in the row with IGNOREERRORS.
    EXPECT_FALSE(Exists(harness.Folder() + "\\missing.ini"));
}

TEST_F(FileDataScripts, AnIniNameWithoutAFolderIsTheFileOfTheCurrentFolder)
{
    // Must stand before RunScript, since the started process takes its current folder from this
    // one. The Windows ini functions look for a name without a path in the Windows folder, so the
    // commands have to turn it into a full path first.
    const CurrentFolderScope inHarnessFolder(harness.Folder());
    const TScriptRun run = harness.RunScript("EditIniFile>data.ini,Main,Added,here\n"
                                             "ReadIniFile>data.ini,Main,Name,MACRO_RESULT");
    EXPECT_EQ(run.Result(), "Kolvex") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
    // Looks at the file itself: a write and a read that both went to the same wrong place could
    // agree with each other.
    EXPECT_NE(ReadBytes(harness.Folder() + "\\data.ini").find("Added=here"), std::string::npos);
}

} // namespace
