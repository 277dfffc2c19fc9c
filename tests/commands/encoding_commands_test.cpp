// The encoding commands Crypt, Base64 and RGB run through the dispatcher over a fake host.
#include "commands/encoding_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace std::string_literals;
using namespace encoding_commands;

// Binds only the encoding commands to the dispatcher, so a script line of another family would
// find no command here.
class EncodingCommandsTest : public ::testing::Test, protected CommandTestRun {
protected:
    EncodingCommandsTest()
    {
        encoding_commands::Bind(host.dispatcher);
        ctx.Vars.NameLineNumberEntry();
    }

    using CommandTestRun::Run;
};

struct ResultCase {
    std::string argument;
    std::string expected;
};

// The result is red + 256 x green + 65536 x blue, each cut to its low byte first: 256,1,0 gives 0
// + 256 + 0 = 256, and -1 counts as 255.
TEST_F(EncodingCommandsTest, RGBCombinesTheLowBytesOfTheComponents)
{
    // $ introduces a hexadecimal number, so $10 is 16, and what is not a number counts as 0. With
    // only two numbers, as in 1,2,R, blue is 0 and the result is 1 + 2 x 256 = 513.
    const ResultCase cases[] = {
        {"255,0,0,R", "255"},
        {"0,255,0,R", "65280"},
        {"0,0,255,R", "16711680"},
        {"256,1,0,R", "256"},
        {"255,255,255,R", "16777215"},
        {"-1,0,0,R", "255"},
        {"$10,x,0,R", "16"},
        {"1,2,R", "513"},
        {",,,R", "0"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.argument);
        Run("RGB", c.argument);
        EXPECT_EQ(Value("R"), c.expected);
    }
}

// The mode is compared without regard to case, and whatever is not ENCODE decodes, even an empty
// mode.
TEST_F(EncodingCommandsTest, Base64EncodesOnlyInModeEncode)
{
    Set("EMPTY", "");
    // The s suffix keeps the NUL as part of the string; a plain literal would end before it. The
    // bytes 00 FF split into the six-bit values 0, 15 and 60, which are A, P and 8, and one =
    // fills the group.
    Set("BINARY", "\0\xFF"s);
    const ResultCase cases[] = {
        {"abc,ENCODE,R", "YWJj"},
        {"abc,encode,R", "YWJj"},
        {"%EMPTY%,ENCODE,R", "A==="},
        {"%BINARY%,ENCODE,R", "AP8="},
        {"YWJj,DECODE,R", "abc"},
        {"YWJj,decode,R", "abc"},
        {"YWJj,anything,R", "abc"},
        {"YWJj,,R", "abc"},
        {"AP8=,DECODE,R", "\0\xFF"s},
        {"YWJjZ,DECODE,R", "DECODE ERROR: SOURCE NOT BASE64"},
        {"YWJ,DECODE,R", "DECODE ERROR: SOURCE NOT BASE64"},
        {"%EMPTY%,DECODE,R", "DECODE ERROR: SOURCE NOT BASE64"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.argument);
        Run("BAS", c.argument);
        EXPECT_EQ(Value("R"), c.expected);
    }
    // A source that cannot be decoded is reported in the result variable and not in a box. YWJjZ
    // and YWJ fail because their lengths, 5 and 3, are not multiples of four.
    EXPECT_TRUE(host.boxes.empty());
}

// What the cipher gives for the text under a key and level, computed apart from the command.
std::string Enciphered(const std::string& key, TEncryptionLevel level, std::string text)
{
    // A cipher of its own keeps the expected value free of any key or level set elsewhere.
    TDAVizov cipher;
    cipher.Key = key;
    cipher.EncryptionLevel = level;
    // Works in place, on a parameter taken by value, so the caller's text stays as it was.
    cipher.CryptString(text);
    return text;
}

// Only 1, 2 and 3 written exactly so choose a level. Without a setting, or with a blank before the
// number, elWeak32bit applies.
TEST_F(EncodingCommandsTest, CryptUsesTheKeyAndTheLevelOfCryptLevel)
{
    struct LevelCase {
        const char* setting;  // nullptr: CRYPT_LEVEL never set
        TEncryptionLevel level;
    };
    // The unset case must come first, because CRYPT_LEVEL keeps its value from one case to the
    // next once it is set.
    const LevelCase cases[] = {
        {nullptr, TEncryptionLevel::elWeak32bit},
        {"1", TEncryptionLevel::elWeak32bit},
        {"2", TEncryptionLevel::elMedium64bit},
        {"3", TEncryptionLevel::elStrong96bit},
        {" 3", TEncryptionLevel::elWeak32bit},
    };
    Set("KEY", "a long secret key");
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "not set");
        if (c.setting) Set("CRYPT_LEVEL", c.setting);
        Run("CRY", "%KEY%,plain text,R");
        EXPECT_EQ(Value("R"), Enciphered("a long secret key", c.level, "plain text"));
    }
    Set("EMPTY", "");
    Run("CRY", "%EMPTY%,plain text,R");
    EXPECT_EQ(Value("R"), Enciphered("", TEncryptionLevel::elWeak32bit, "plain text"));
}

// Crypt has no separate direction: the same key and level applied a second time undo the first.
TEST_F(EncodingCommandsTest, CryptTwiceWithTheSameLevelRestoresTheText)
{
    const std::string key = "0123456789abcdef";
    Set("KEY", key);
    // Commas, NUL and line breaks in the text, and a text whose enciphered form is all commas.
    const std::vector<std::string> texts = {
        "Smith, John,\0 and\r\n\xFF more"s,
        Enciphered(key, TEncryptionLevel::elStrong96bit, ",,,,,,"),
    };
    for (const char* level : {"1", "2", "3"}) {
        // The second text was made at elStrong96bit, so at level 3 it enciphers back to six
        // commas. The command must still find the result name behind them, which it does by taking
        // what follows the last comma.
        for (const std::string& text : texts) {
            SCOPED_TRACE(level);
            Set("CRYPT_LEVEL", level);
            Set("PLAIN", text);
            Run("CRY", "%KEY%,%PLAIN%,SECRET");
            // Without this check a command that merely copied the text would pass the test.
            EXPECT_NE(Value("SECRET"), text);
            Run("CRY", "%KEY%,%SECRET%,BACK");
            EXPECT_EQ(Value("BACK"), text);
        }
    }
    // Enciphered at level 2 and run again at level 3, the text must not come back.
    Set("CRYPT_LEVEL", "2");
    Set("PLAIN", "plain text");
    Run("CRY", "%KEY%,%PLAIN%,SECRET");
    Set("CRYPT_LEVEL", "3");
    Run("CRY", "%KEY%,%SECRET%,BACK");
    EXPECT_NE(Value("BACK"), "plain text");
}

// The argument is split after its variables are resolved, so one variable can supply both the text
// and the result name.
TEST_F(EncodingCommandsTest, CryptTakesTextAndResultNameWrittenOutOrFromOneVariable)
{
    Set("KEY", "k");
    Set("ARGS", "hello,OUT");
    Run("CRY", "%KEY%,%ARGS%");
    EXPECT_EQ(Value("OUT"), Enciphered("k", TEncryptionLevel::elWeak32bit, "hello"));

    // The name is what %NAME% gives, even when a variable of that name holds another name.
    Set("NAME", "NAMED");
    // If the name were resolved once more, the result would go to ELSEWHERE.
    Set("NAMED", "ELSEWHERE");
    Run("CRY", "%KEY%,hello,%NAME%");
    EXPECT_EQ(Value("NAMED"), Enciphered("k", TEncryptionLevel::elWeak32bit, "hello"));
    EXPECT_EQ(Value("ELSEWHERE"), "(unset)");
    // CHAIN holds another reference, which is resolved as well: %CHAIN% becomes %NAME%_2 and then
    // NAMED_2.
    Set("CHAIN", "%NAME%_2");
    Run("CRY", "%KEY%,hello,%CHAIN%");
    EXPECT_EQ(Value("NAMED_2"), Enciphered("k", TEncryptionLevel::elWeak32bit, "hello"));
}

// The run's state holds one cipher that other code uses too, so Crypt must not leave its own key
// or level in it.
TEST_F(EncodingCommandsTest, CryptLeavesTheSharedCipherAsItWas)
{
    // A logon password stored with the shared cipher before a script's Crypt.
    TDAVizov& shared = ctx.State.Cipher;
    // Key and level both differ from those Crypt uses below, so a trace of either would show.
    shared.EncryptionLevel = TEncryptionLevel::elMedium64bit;
    shared.Key = "logon key";
    std::string stored = "password";
    shared.CryptString(stored);
    // Read back later: the key is set, then a script's Crypt comes between.
    shared.Key = "logon key";

    Set("CRYPT_LEVEL", "3");
    Run("CRY", "script key,text,R");
    EXPECT_EQ(shared.EncryptionLevel, TEncryptionLevel::elMedium64bit);
    EXPECT_EQ(shared.Key, "logon key");

    // The second pass restores the password only if the shared cipher still has the level and key
    // of the first.
    shared.CryptString(stored);
    EXPECT_EQ(stored, "password");
}

} // namespace
