// Whole runs of the registry commands through runscript.exe, on a key of the current user that the
// test owns, with what they wrote read back through the system's own registry tool.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/manager/settings/registry_fixture.h"

namespace {

// Any failure to open the key for reading counts as absent, a refused access as well as a missing
// key.
bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    const bool present = ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    // Hands the opened key to an owner object, so the handle isn't left to this function; after a
    // failure it gets null and not an unusable handle.
    const TRegistryKey opened(present ? key : nullptr);
    return present;
}

// A key of the current user for this test program alone, removed before and after each test.
class RegistryScriptsTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have left. The return value is ignored, since normally there
    // is no such key.
    RegistryScriptsTest() { ::RegDeleteTreeA(HKEY_CURRENT_USER, kKey.c_str()); }
    // Deletes the parent, not just the test key, so the key named after this process goes away
    // too.
    ~RegistryScriptsTest() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, kParent.c_str()); }

    // Runs the script with %KEY% set to the test key; expects a clean end and gives the result.
    std::string Run(const std::string& script) const
    {
        // KEY is set on a line of its own in front, so the lines of `script` are counted from 2 in
        // the run.
        const TScriptRun run = harness_.RunScript("Let>KEY=" + kKey + "\n" + script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
        return run.Result();
    }

    // What the registry tool shows for one value of the test key: its type and data, as
    // "REG_DWORD 0x2a"; empty when the tool finds no such value.
    static std::string QueriedValue(const std::string& key, const std::string& name)
    {
        // Key and value name are quoted because the name of the test key contains spaces.
        const TScriptRun query = TScriptHarness::RunCommandLine(
            "reg.exe query \"HKCU\\" + key + "\" /v \"" + name + "\"", std::chrono::seconds(30));
        // The tool prints a value as name, type and data with four spaces between them, so this
        // marker ends where the type begins.
        const std::string marker = "    " + name + "    ";
        const size_t start = query.Output.find(marker);
        if (start == std::string::npos) return {};
        const size_t end = query.Output.find_first_of("\r\n", start);
        // For "    Value    REG_DWORD    0x2a" this leaves "REG_DWORD    0x2a". If no line end
        // follows, substr simply stops at the end of the output.
        std::string rest = query.Output.substr(start + marker.size(), end - start - marker.size());
        const size_t gap = rest.find("    ");
        // Only the first gap, the one between type and data, is shortened; runs of spaces inside
        // the data stay as they are.
        if (gap != std::string::npos) rest.replace(gap, 4, " ");
        return rest;
    }

    static inline const std::string kParent = "Software\\Kolvex Tests " + std::to_string(::GetCurrentProcessId());
    // Must stay below kParent: the two are initialised in the order of their definitions, and this
    // one is built from the other.
    static inline const std::string kKey = kParent + "\\Registry";

private:
    TScriptHarness harness_;
};

TEST_F(RegistryScriptsTest, ValuesReadAsTheirTypeGives)
{
    std::string manyBytes;
    // 300 bytes go past the 255 that a read gives back; the values start again at 0 after 255.
    for (int i = 0; i < 300; ++i) manyBytes += static_cast<char>(i);
    SetTestValue(HKEY_CURRENT_USER, kKey, "Number", REG_DWORD, DwordBytes(255));
    // 0xFFFFFFFB is 2^32 - 5, which reads as -5 when taken as a signed 32-bit number.
    SetTestValue(HKEY_CURRENT_USER, kKey, "Negative", REG_DWORD, DwordBytes(0xFFFFFFFB));
    SetTestValue(HKEY_CURRENT_USER, kKey, "Bytes", REG_BINARY, std::string("\x01\xA0", 2));
    SetTestValue(HKEY_CURRENT_USER, kKey, "ManyBytes", REG_BINARY, manyBytes);
    SetTestValue(HKEY_CURRENT_USER, kKey, "NoBytes", REG_BINARY, "");
    SetTestValue(HKEY_CURRENT_USER, kKey, "Text", REG_SZ, StringBytes("one, two"));
    SetTestValue(HKEY_CURRENT_USER, kKey, "Expandable", REG_EXPAND_SZ, StringBytes("%TEMP%\\x"));
    // The length is given because the text has nulls inside; without it the string would end after
    // "a".
    SetTestValue(HKEY_CURRENT_USER, kKey, "Lines", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    SetTestValue(HKEY_CURRENT_USER, kKey + "\\Below", "Inner", REG_SZ, StringBytes("inner"));

    std::string firstBytes;
    // Builds the expected text, two digits for each byte: 171 gives 10 and 11, so "AB". The 255
    // bytes make 510 characters.
    for (int i = 0; i < 255; ++i) {
        static const char kDigits[] = "0123456789ABCDEF";
        firstBytes += kDigits[i / 16];
        firstBytes += kDigits[i % 16];
    }
    const struct {
        const char* name;
        std::string lines;
        std::string result;
    } cases[] = {
        {"a double word in decimal", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Number,R", "255"},
        {"a double word read back signed", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Negative,R", "-5"},
        {"bytes in hexadecimal", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Bytes,R", "01A0"},
        {"only the first 255 bytes", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,ManyBytes,R", firstBytes},
        {"no bytes", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,NoBytes,R", ""},
        {"a string with a comma", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Text,R", "one, two"},
        {"an expandable string as stored", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Expandable,R", "%TEMP%\\x"},
        {"another type reads empty", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Lines,R", ""},
        {"a missing value", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%,Missing,R", ""},
        {"a missing key", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%\\Missing,Number,R", ""},
        {"a key below", "RegistryReadKey>HKEY_CURRENT_USER,%KEY%\\Below,Inner,R", "inner"},
        {"the root name in lower case is none", "RegistryReadKey>hkey_current_user,%KEY%,Number,R", ""},
        {"an unknown root", "RegistryReadKey>HKCU,%KEY%,Number,R", ""},
        // The rest is resolved as a whole, so one variable may hold the key and the value name.
        {"key and value name from one variable",
         "Let>PLACE=%KEY%,Number\nRegistryReadKey>HKEY_CURRENT_USER,%PLACE%,R", "255"},
        {"the value name from a variable",
         "Let>NAME=Bytes\nRegistryReadKey>HKEY_CURRENT_USER,%KEY%,%NAME%,R", "01A0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // R starts as "stale", so the cases that expect nothing prove that a failed read empties
        // the variable and doesn't leave the old value.
        EXPECT_EQ(Run("Let>R=stale\n" + c.lines + "\nLet>MACRO_RESULT=%R%"), c.result);
    }
}

TEST_F(RegistryScriptsTest, WritesStoreNumbersAsDoubleWordsAndTheRestAsStrings)
{
    // The cases share one value, and each write replaces the last, also when the type changes from
    // a double word to a string.
    const struct {
        const char* name;
        std::string setting;
        std::string data;
        std::string stored;  // as the registry tool shows it
        std::string readBack;
    } cases[] = {
        {"a whole number", "", "42", "REG_DWORD 0x2a", "42"},
        {"a negative number", "", "-5", "REG_DWORD 0xfffffffb", "-5"},
        {"a hexadecimal number", "", "$FF", "REG_DWORD 0xff", "255"},
        {"a number too big for 32 bits", "", "4294967296", "REG_SZ 4294967296", "4294967296"},
        {"a decimal fraction", "", "1.5", "REG_SZ 1.5", "1.5"},
        {"text with a comma", "", "one, two", "REG_SZ one, two", "one, two"},
        {"numbers as strings", "Let>REG_INTASSTR=1\n", "42", "REG_SZ 42", "42"},
        {"REG_INTASSTR other than 1", "Let>REG_INTASSTR=yes\n", "42", "REG_DWORD 0x2a", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key New doesn't exist before the first case, so the write has to create it.
        EXPECT_EQ(Run(c.setting + "Let>DATA=" + c.data + "\nRegistryWriteKey>HKEY_CURRENT_USER,%KEY%\\New,Value,%DATA%\n" +
                      "RegistryReadKey>HKEY_CURRENT_USER,%KEY%\\New,Value,R\nLet>MACRO_RESULT=%R%"),
                  c.readBack);
        // Reading back can't tell the types apart, as 42 gives "42" from a number and from a
        // string; the registry tool shows which one was stored.
        EXPECT_EQ(QueriedValue(kKey + "\\New", "Value"), c.stored);
    }
}

TEST_F(RegistryScriptsTest, WritesWithoutARootChangeNothing)
{
    Run("RegistryWriteKey>hkey_current_user,%KEY%,Value,1\nRegistryWriteKey>,%KEY%,Value,1");
    // The fixture removed the key before the test, so it would exist now only if one of the writes
    // had created it.
    EXPECT_FALSE(KeyExists(kKey));
}

TEST_F(RegistryScriptsTest, DeletesRemoveOneValueOrAWholeKey)
{
    SetTestValue(HKEY_CURRENT_USER, kKey, "Kept", REG_SZ, StringBytes("kept"));
    SetTestValue(HKEY_CURRENT_USER, kKey, "Gone", REG_SZ, StringBytes("gone"));
    SetTestValue(HKEY_CURRENT_USER, kKey + "\\Tree", "Top", REG_SZ, StringBytes("top"));
    // The key below Tree makes sure the delete copes with a key that has keys of its own.
    SetTestValue(HKEY_CURRENT_USER, kKey + "\\Tree\\Branch", "Leaf", REG_SZ, StringBytes("leaf"));

    // The second delete names a value that exists in the test key but not under Missing, so it
    // must neither stop the run nor touch Kept.
    Run("RegistryDelVal>HKEY_CURRENT_USER,%KEY%,Gone\nRegistryDelVal>HKEY_CURRENT_USER,%KEY%\\Missing,Kept");
    EXPECT_EQ(QueriedValue(kKey, "Gone"), "");
    EXPECT_EQ(QueriedValue(kKey, "Kept"), "REG_SZ kept");

    // Again the second command names a missing key, and Run still expects an end without error or
    // box.
    Run("Let>TREE=%KEY%\\Tree\nRegistryDelKey>HKEY_CURRENT_USER,%TREE%\nRegistryDelKey>HKEY_CURRENT_USER,%KEY%\\Missing");
    EXPECT_FALSE(KeyExists(kKey + "\\Tree"));
    EXPECT_EQ(QueriedValue(kKey, "Kept"), "REG_SZ kept");
}

// A key that resolves to nothing names the root itself: deleting it would empty the user's whole registry.
TEST_F(RegistryScriptsTest, ADeleteOfAnEmptyKeyLeavesTheRootAlone)
{
    SetTestValue(HKEY_CURRENT_USER, kKey, "Kept", REG_SZ, StringBytes("kept"));
    // Three ways to name no key: a variable that is empty, nothing after the comma, and a lone
    // backslash.
    Run("Let>NOTHING=\nRegistryDelKey>HKEY_CURRENT_USER,%NOTHING%\nRegistryDelKey>HKEY_CURRENT_USER,\nRegistryDelKey>HKEY_CURRENT_USER,\\");
    // The test key lies below the root, so emptying the root would have taken this value with it.
    EXPECT_EQ(QueriedValue(kKey, "Kept"), "REG_SZ kept");
}

} // namespace
