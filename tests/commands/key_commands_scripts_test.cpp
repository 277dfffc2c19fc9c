// The key-sending component and the key commands under Wine: what testwin's edit receives, and no key left down.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "commands/keyboard_commands.h"
#include "desktop/host_form.h"
#include "desktop/input_block.h"
#include "interpreter/run_entries.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/application.h"
#include "ui/timer.h"

namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

constexpr int kExtended = 0x01;
constexpr int kAltContext = 0x20;
constexpr int kPreviouslyDown = 0x40;
constexpr int kUpFlags = 0xC0;

std::string KeyLine(const char* message, int virtualKey, int scan, int flags)
{
    char line[80];
    std::snprintf(line, sizeof(line), "%s vk=0x%02X scan=0x%02X flags=0x%02X", message, virtualKey, scan, flags);
    return line;
}

std::string Down(int virtualKey, int scan = 0, int flags = 0) { return KeyLine("KEYDOWN", virtualKey, scan, flags); }
std::string Up(int virtualKey, int scan = 0, int flags = 0) { return KeyLine("KEYUP", virtualKey, scan, kUpFlags | flags); }
std::string SysDown(int virtualKey, int scan, int flags) { return KeyLine("SYSKEYDOWN", virtualKey, scan, flags); }
std::string SysUp(int virtualKey, int scan, int flags) { return KeyLine("SYSKEYUP", virtualKey, scan, kUpFlags | flags); }
std::string Char(int code)
{
    char line[32];
    std::snprintf(line, sizeof(line), "CHAR code=0x%02X", code);
    return line;
}
std::string SysChar(int code)
{
    char line[32];
    std::snprintf(line, sizeof(line), "SYSCHAR code=0x%02X", code);
    return line;
}

Lines operator+(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The scan codes of the default (US) layout that the expectations use.
constexpr int kScanShift = 0x2A;
constexpr int kScanControl = 0x1D;
constexpr int kScanAlt = 0x38;
constexpr int kScanTab = 0x0F;
constexpr int kScanEnter = 0x1C;

// A tap of a key that types no character, and of one that types `code`.
Lines Tap(int virtualKey, int scan = 0, int flags = 0) { return {Down(virtualKey, scan, flags), Up(virtualKey, scan, flags)}; }
Lines TypedTap(int virtualKey, int scan, int code, int flags = 0)
{
    return {Down(virtualKey, scan, flags), Char(code), Up(virtualKey, scan, flags)};
}

// Alt held over the keypad digits of a code, each with the layout's scan code (Wine's layout gives
// the keypad keys none); Wine composes no character of them.
Lines AltNumpad(const char* digits)
{
    Lines lines{SysDown(VK_MENU, kScanAlt, kAltContext)};
    for (const char* digit = digits; *digit; ++digit) {
        const int key = VK_NUMPAD0 + (*digit - '0');
        const int scan = static_cast<int>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        lines.push_back(SysDown(key, scan, kAltContext));
        lines.push_back(SysUp(key, scan, kAltContext));
    }
    lines.push_back(Up(VK_MENU, kScanAlt));
    return lines;
}

// A UTF-16 unit typed without a key: the message carries the unit's low byte as scan code and its
// high bits in the flags, and Wine sends its release without the key-up flags.
Lines Packet(int unit, int code)
{
    const int scan = unit & 0xFF, flags = (unit >> 8) & 0xFF;
    return {KeyLine("KEYDOWN", VK_PACKET, scan, flags), Char(code), KeyLine("KEYUP", VK_PACKET, scan, flags)};
}

// A marker each script ends with, so that "nothing sent" is seen as the marker alone.
const char* const kMarkerLine = "Press>F24";
Lines Marker() { return Tap(0x87); }

// The virtual keys a script may leave down.
constexpr int kModifierKeys[] = {VK_SHIFT,   VK_CONTROL,  VK_MENU,  VK_LSHIFT, VK_RSHIFT, VK_LCONTROL,
                                 VK_RCONTROL, VK_LMENU,    VK_RMENU, VK_LWIN,   VK_RWIN};

std::vector<int> KeysDown()
{
    std::vector<int> down;
    for (const int key : kModifierKeys)
        if (::GetAsyncKeyState(key) & 0x8000) down.push_back(key);
    return down;
}

// testwin with its recording edit in front; what arrived since the last look.
class KeyPeerTest : public ::testing::Test {
protected:
    // How long the peer may take no line at all before the lines still awaited count as lost.
    static constexpr milliseconds kQuietLimit{10000};

    void SetUp() override { peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--window", "Key Peer", "--edit"}); }

    // Waits for `expected` lines after the ones already read, for as long as they keep coming, then a
    // moment longer for stray ones. The peer takes the keys of a long run seconds after the run has sent
    // them, the longer the busier the machine: only a while in which nothing came means the rest is lost.
    Lines NewLines(size_t expected)
    {
        for (size_t arrived = peer->OutputLines().size(); !peer->WaitForLines(seen_ + expected, kQuietLimit);) {
            const size_t now = peer->OutputLines().size();
            if (now == arrived) break;
            arrived = now;
        }
        ::Sleep(200);
        const Lines all = peer->OutputLines();
        const Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return fresh;
    }

    // Passes over whatever arrives until nothing has come for a moment.
    void SkipUntilQuiet()
    {
        size_t count = 0;
        do {
            count = peer->OutputLines().size();
            ::Sleep(500);
        } while (peer->OutputLines().size() != count);
        seen_ = count;
    }

    std::unique_ptr<TTestPeer> peer;
    TScriptHarness harness;

private:
    size_t seen_ = 0;
};

// The host form in the test process, for playing coded key strings directly.
class SendKeysTest : public KeyPeerTest {
protected:
    void SetUp() override
    {
        KeyPeerTest::SetUp();
        application = std::make_unique<TApplication>("Kolvex", "kolvex.exe -NOSYSTRAY");
        host = std::make_unique<TfrmDrellan>(*application);
    }
    void TearDown() override
    {
        host.reset();
        application.reset();
    }

    std::unique_ptr<TApplication> application;
    std::unique_ptr<TfrmDrellan> host;
};

TEST_F(SendKeysTest, CodedStringsArriveAsTheirKeysAndCharacters)
{
    struct Case {
        const char* Name;
        std::string Keys;
        Lines Expected;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"Alt held: d", "\xFE" "d\xFF",
         {SysDown(VK_MENU, kScanAlt, kAltContext), SysDown('D', 0x20, kAltContext), SysChar('d'),
          SysUp('D', 0x20, kAltContext), Up(VK_MENU, kScanAlt)}},
        {"End, Enter and a text", "\xF1\x0D" "Ab",
         Tap(VK_END, 0x4F) + TypedTap(VK_RETURN, kScanEnter, 0x0D) + Lines{Down(VK_SHIFT)} + TypedTap('A', 0x1E, 'A') +
             Lines{Up(VK_SHIFT)} + TypedTap('B', 0x30, 'b')},
        {"Shift held: a is capital", "\xFA" "a\xFB",
         Lines{Down(VK_SHIFT, kScanShift)} + TypedTap('A', 0x1E, 'A') + Lines{Up(VK_SHIFT, kScanShift)}},
        {"releases of keys that are up", "\xFB\xFD\xFF",
         {Up(VK_SHIFT, kScanShift), Up(VK_CONTROL, kScanControl), Up(VK_MENU, kScanAlt)}},
        {"function and navigation keys", "\xE4\xEF\xF0\xF9",
         Tap(VK_F1, 0x3B) + Tap(VK_F12, 0x58) + Tap(VK_HOME, 0x47) + Tap(VK_DELETE, 0x53)},
        {"virtual keys below 32", "\x08\x09\x1B",
         TypedTap(VK_BACK, 0x0E, 0x08) + TypedTap(VK_TAB, kScanTab, 0x09) + TypedTap(VK_ESCAPE, 0x01, 0x1B)},
        {"shifted punctuation", "!",
         Lines{Down(VK_SHIFT)} + TypedTap('1', 0x02, '!') + Lines{Up(VK_SHIFT)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host->KeySender().SendCodedKeys(c.Keys);
        EXPECT_EQ(NewLines(c.Expected.size()), c.Expected);
        EXPECT_EQ(KeysDown(), std::vector<int>{});
    }
}

TEST_F(SendKeysTest, ACharacterNoKeyTypesStillArrivesAsThatCharacter)
{
    int character = 0;
    for (int code = 0x80; code <= 227 && character == 0; ++code)
        if (::VkKeyScanA(static_cast<char>(code)) == -1) character = code;
    if (character == 0) GTEST_SKIP() << "every character of 128 to 227 has a key in this keyboard layout";
    host->KeySender().SendCodedKeys(std::string(1, static_cast<char>(character)));
    const Lines lines = NewLines(3);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Char(character)), lines.end()) << ::testing::PrintToString(lines);
}

TEST_F(SendKeysTest, CharactersNeedingControlAndAltArriveAsTyped)
{
    std::string characters;
    for (int code = 32; code <= 227; ++code) {
        const SHORT key = ::VkKeyScanA(static_cast<char>(code));
        if (key != -1 && (HIBYTE(key) & 6) == 6) characters += static_cast<char>(code);
    }
    if (characters.empty())
        GTEST_SKIP() << "the keyboard layout Wine takes from the X display (US) has no character on Control+Alt; "
                        "layouts such as German need a real one";
    for (const char character : characters) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(character)));
        host->KeySender().SendCodedKeys(std::string(1, character));
        const Lines lines = NewLines(7);
        EXPECT_NE(std::find(lines.begin(), lines.end(), Char(static_cast<unsigned char>(character))), lines.end())
            << ::testing::PrintToString(lines);
    }
}

TEST_F(SendKeysTest, TypingTheHighBytesLeavesNoKeyDown)
{
    // From 255 down to 228, so that a byte taken for Shift, Control or Alt down would come after its up.
    std::string text;
    for (int code = 255; code >= 228; --code) text += static_cast<char>(code);
    host->KeySender().SendText(text, 0, false);
    SkipUntilQuiet();
    EXPECT_EQ(KeysDown(), std::vector<int>{});
}

TEST_F(SendKeysTest, AStopEndsALongTextBetweenTwoCharacters)
{
    // The stop the host form starts with is cleared as a run's start does. The timer's stop comes in a
    // message turn of the typing, as the stop key's does, long before the whole text could be typed.
    constexpr size_t kLength = 20000;
    host->State().StopRequested = false;
    TTimer stop;
    stop.OnTimer = [&] {
        stop.SetEnabled(false);
        host->StopMacro();
    };
    stop.SetInterval(10);
    host->KeySender().SendText(std::string(kLength, 'a'), 0, false);
    SkipUntilQuiet();
    const Lines lines = peer->OutputLines();
    const auto typed = static_cast<size_t>(std::count(lines.begin(), lines.end(), Char('a')));
    EXPECT_GT(typed, 0u);
    EXPECT_LT(typed, kLength);
    EXPECT_EQ(KeysDown(), std::vector<int>{});
}

TEST_F(SendKeysTest, ReleaseModifierKeysLetsUpEveryKeyLeftDown)
{
    host->KeySender().SendCodedKeys("\xFA\xFC");
    const TKeyEvent rightAlt{VK_RMENU, 0, false, true, {}, {}};
    const TKeyEvent leftWindows{VK_LWIN, 0, false, false, {}, {}};
    const TKeyEvent events[] = {rightAlt, leftWindows};
    host->KeySender().SendKeyEvents(events);
    const Lines pressed = NewLines(4);
    ASSERT_NE(KeysDown(), std::vector<int>{}) << ::testing::PrintToString(pressed);
    host->ReleaseModifierKeys();
    NewLines(5);
    EXPECT_EQ(KeysDown(), std::vector<int>{});
}

TEST_F(SendKeysTest, StopMacroLetsUpTheKeysPutDown)
{
    const TKeyEvent events[] = {{VK_LCONTROL, 0, false, false, {}, {}}, {VK_RSHIFT, 0, false, true, {}, {}}};
    host->KeySender().SendKeyEvents(events);
    const Lines pressed = NewLines(2);
    ASSERT_NE(KeysDown(), std::vector<int>{}) << ::testing::PrintToString(pressed);
    host->StopMacro();
    const Lines released = NewLines(2);
    // The messages name the generic keys; Wine gives the right Shift no extended flag.
    EXPECT_EQ(released, (Lines{Up(VK_SHIFT), Up(VK_CONTROL)}));
    EXPECT_EQ(KeysDown(), std::vector<int>{});
}

// What every run sends at its end: Shift, Control and Alt up.
Lines RunEnd() { return {Up(VK_SHIFT, kScanShift), Up(VK_CONTROL, kScanControl), Up(VK_MENU, kScanAlt)}; }
// The key-down of virtual key 0 that the keypad names and Num Lock end with, and its release at the run's end.
const std::string kKeyZeroDown = Down(0);
const std::string kKeyZeroUp = Up(0);

// One script and what it must send; every script ends with the marker, and the run's end releases
// Shift, Control and Alt and then `HeldAtEnd`.
struct KeyScriptCase {
    const char* Name;
    std::string Script;
    Lines Expected;
    Lines HeldAtEnd = {};
};

class KeyScriptsTest : public KeyPeerTest {
protected:
    void Expect(const KeyScriptCase& c)
    {
        SCOPED_TRACE(c.Name);
        ExpectRun(c.Script + "\n" + kMarkerLine, c.Expected + Marker() + RunEnd() + c.HeldAtEnd);
    }
    // Runs the script and checks every line the edit receives, and that no key stays down.
    void ExpectRun(const std::string& script, const Lines& expected)
    {
        const TScriptRun run = harness.RunScript(script);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Boxes, Lines{});
        EXPECT_EQ(NewLines(expected.size()), expected);
        EXPECT_EQ(KeysDown(), std::vector<int>{});
    }
};

TEST_F(KeyScriptsTest, PressTakesItsRepeatCountAndItsKeyNames)
{
    const Lines tab = TypedTap(VK_TAB, kScanTab, 0x09);
    const Lines enter = TypedTap(VK_RETURN, kScanEnter, 0x0D);
    const KeyScriptCase cases[] = {
        {"Tab three times", "Press>Tab * 3", tab + tab + tab},
        {"a resolved count", "Let>N=2\nPress>TAB*%N%", tab + tab},
        {"count 0", "Press>Tab * 0", {}},
        {"a negative count", "Press>Tab * -2", {}},
        {"a letter for the count", "Press>Tab * x", {}},
        {"a trailing blank matches no key", "Press>Enter ", {}},
        {"the repeat form trims the name", "Press>Enter  * 1", enter},
        {"an unknown name", "Press>Q\nPress>a * 3", {}},
        {"F5 is coded, F15 is direct", "Press>F5\nPress>F15", Tap(VK_F5, 0x3F) + Tap(VK_F15)},
        {"F5 the same under SK_LEGACY", "Let>SK_LEGACY=1\nPress>F5", Tap(VK_F5, 0x3F)},
        {"Home direct, extended", "Press>Home", Tap(VK_HOME, 0, kExtended)},
        {"Home under SK_LEGACY is coded", "Let>SK_LEGACY=1\nPress>Home", Tap(VK_HOME, 0x47)},
        {"keypad digit", "Press>NP5", Tap(VK_NUMPAD5, 0, kExtended) + Lines{kKeyZeroDown}, {kKeyZeroUp}},
        {"keypad name with a letter is keypad 0", "Press>NPX", Tap(VK_NUMPAD0, 0, kExtended) + Lines{kKeyZeroDown},
         {kKeyZeroUp}},
        {"keypad words", "Press>NP ADD", TypedTap(VK_ADD, 0, '+', kExtended) + Lines{kKeyZeroDown}, {kKeyZeroUp}},
        {"print screen", "Press>Print Screen", Tap(VK_SNAPSHOT)},
    };
    for (const KeyScriptCase& c : cases) Expect(c);
}

TEST_F(KeyScriptsTest, PressHoldsModifiersUntilRelease)
{
    const Lines capitalA = TypedTap('A', 0x1E, 'A');
    const KeyScriptCase cases[] = {
        {"Shift direct", "Press>Shift\nSend>a\nRelease>Shift", Lines{Down(VK_SHIFT)} + capitalA + Lines{Up(VK_SHIFT)}},
        {"Shift under SK_LEGACY", "Let>SK_LEGACY=1\nPress>Shift\nSend>a\nRelease>Shift",
         Lines{Down(VK_SHIFT, kScanShift)} + capitalA + Lines{Up(VK_SHIFT, kScanShift)}},
        // The messages name the generic key; Wine gives the right Shift no extended flag.
        {"right Shift", "Press>RShift\nSend>a\nRelease>RShift", Lines{Down(VK_SHIFT)} + capitalA + Lines{Up(VK_SHIFT)}},
        {"right Control, extended", "Press>RCtrl\nRelease>RCtrl",
         {Down(VK_CONTROL, 0, kExtended), Up(VK_CONTROL, 0, kExtended)}},
        {"AltGr", "Press>AltGr\nRelease>AltGr",
         {Down(VK_CONTROL), Down(VK_MENU, 0, kExtended | kAltContext), SysUp(VK_CONTROL, 0, kAltContext),
          Up(VK_MENU, 0, kExtended)}},
    };
    for (const KeyScriptCase& c : cases) Expect(c);
}

TEST_F(KeyScriptsTest, KeysLeftDownAreUpAfterTheRun)
{
    const KeyScriptCase cases[] = {
        {"Shift and Control", "Press>Shift\nPress>Ctrl", {Down(VK_SHIFT), Down(VK_CONTROL)}},
        {"left, right and Windows keys", "Press>LShift\nPress>RCtrl\nPress>LWinKey",
         {Down(VK_SHIFT), Down(VK_CONTROL, 0, kExtended), Down(VK_LWIN)},
         {Up(VK_LWIN), Up(VK_CONTROL, 0, kExtended), Up(VK_SHIFT)}},
    };
    for (const KeyScriptCase& c : cases) Expect(c);

    // With the right Alt down the keys carry the Alt context; the generic Alt going up leaves it
    // down, so it is let up on its own last.
    ExpectRun(std::string("Press>AltGr\n") + kMarkerLine,
              {Down(VK_CONTROL), Down(VK_MENU, 0, kExtended | kAltContext), Down(0x87, 0, kAltContext),
               Up(0x87, 0, kAltContext), Up(VK_SHIFT, kScanShift, kAltContext),
               SysUp(VK_CONTROL, kScanControl, kAltContext), Up(VK_MENU, kScanAlt, kAltContext),
               Up(VK_MENU, 0, kExtended)});
}

TEST_F(KeyScriptsTest, LockKeysTapOnlyWhenTheirStateDiffers)
{
    // Puts each lock key off first, whatever the display started with.
    const TScriptRun reset = harness.RunScript("CapsOff\nScrollOff\nNumOff");
    ASSERT_EQ(reset.ExitCode, 0) << reset.Errors;
    SkipUntilQuiet();
    const Lines numLock = Tap(VK_NUMLOCK, 0, kExtended);
    const std::string keyZeroAgain = Down(0, 0, kPreviouslyDown);
    const KeyScriptCase cases[] = {
        {"Caps on twice, then off", "CapsOn\nCapsOn\nCapsOff\nCapsOff", Tap(VK_CAPITAL) + Tap(VK_CAPITAL)},
        {"Scroll", "ScrollOn\nScrollOn\nScrollOff", Tap(VK_SCROLL) + Tap(VK_SCROLL)},
        {"Num, extended and followed by key 0", "NumOn\nNumOn\nNumOff\nNumOff",
         numLock + Lines{kKeyZeroDown} + numLock + Lines{keyZeroAgain}, {kKeyZeroUp}},
    };
    for (const KeyScriptCase& c : cases) Expect(c);
}

TEST_F(KeyScriptsTest, SendTypesTheResolvedTextWithItsDelay)
{
    Expect({"resolved text", "Let>T=a!\nSend>%T%",
            TypedTap('A', 0x1E, 'a') + Lines{Down(VK_SHIFT, kScanShift)} + TypedTap('1', 0x02, '!') +
                Lines{Up(VK_SHIFT, kScanShift)}});

    // Measured inside the run: the start of the program varies far more than the delay.
    const std::optional<int64_t> typing = harness.TimedInsideRun("Let>SK_DELAY=500\nSend>abc");
    ASSERT_TRUE(typing);
    EXPECT_GE(*typing, 3 * 500 - 20);
}

TEST_F(KeyScriptsTest, ALongSendKeepsItsOrderAndShiftStateAcrossItsCalls)
{
    // Long enough that its keys go in several calls: a capital, a shifted symbol and a character
    // without a key (Alt and the keypad) come on both sides of every cut between two calls.
    const Lines shiftDown{Down(VK_SHIFT, kScanShift)}, shiftUp{Up(VK_SHIFT, kScanShift)};
    const Lines unit = TypedTap('A', 0x1E, 'a') + shiftDown + TypedTap('B', 0x30, 'B') + shiftUp + shiftDown +
                       TypedTap('1', 0x02, '!') + shiftUp + AltNumpad("0228") + TypedTap(VK_SPACE, 0x39, ' ');
    std::string text;
    Lines typed;
    for (int repeat = 0; repeat < 100; ++repeat) {
        text += "aB!\xE4 ";
        typed = typed + unit;
    }
    Expect({"a, B, ! and a character without a key, 100 times", "Send>" + text, typed});
}

TEST_F(KeyScriptsTest, SendTypesCharactersWithoutAKeyByAltAndTheKeypad)
{
    // Control bytes for which Wine's layout names Control with a letter, Pause or Control with Enter,
    // and high bytes the US layout has no key for: each goes as Alt and the keypad digits of its code
    // (Wine composes no character of them), and the b after them arrives without a modifier.
    const Lines typed = TypedTap('A', 0x1E, 'a') + AltNumpad("0001") + AltNumpad("0019") + AltNumpad("0228") +
                        AltNumpad("0255") + TypedTap('B', 0x30, 'b') + TypedTap(VK_RETURN, kScanEnter, 0x0D) +
                        AltNumpad("0010") + TypedTap(VK_TAB, kScanTab, 0x09) + TypedTap(VK_OEM_PERIOD, 0x34, '.');
    Expect({"control and high bytes", "Send>a\x01\x13\xE4\xFF" "b%CRLF%\t.", typed});
}

TEST_F(KeyScriptsTest, SendCorrectsForCapsLockOnlyWhenAskedAndOnlyForLetters)
{
    const TScriptRun reset = harness.RunScript("CapsOff");
    ASSERT_EQ(reset.ExitCode, 0) << reset.Errors;
    SkipUntilQuiet();
    const Lines caps = Tap(VK_CAPITAL);
    const Lines shiftDown{Down(VK_SHIFT, kScanShift)}, shiftUp{Up(VK_SHIFT, kScanShift)};
    const KeyScriptCase cases[] = {
        {"corrected: a, B, 1 and ! as written", "CapsOn\nLet>SK_IGNORECAPS=1\nSend>aB1!\nCapsOff",
         caps + shiftDown + TypedTap('A', 0x1E, 'a') + shiftUp + TypedTap('B', 0x30, 'B') + TypedTap('1', 0x02, '1') +
             shiftDown + TypedTap('1', 0x02, '!') + shiftUp + caps},
        {"not corrected: Caps Lock changes the letters", "CapsOn\nSend>aB1\nCapsOff",
         caps + TypedTap('A', 0x1E, 'A') + shiftDown + TypedTap('B', 0x30, 'b') + shiftUp + TypedTap('1', 0x02, '1') +
             caps},
        {"the setting without Caps Lock changes nothing", "Let>SK_IGNORECAPS=1\nSend>aB",
         TypedTap('A', 0x1E, 'a') + shiftDown + TypedTap('B', 0x30, 'B') + shiftUp},
    };
    for (const KeyScriptCase& c : cases) Expect(c);
}

TEST_F(KeyScriptsTest, AsciiTypesCodesByTheKeypadAndAsUnicodeAbove255)
{
    // Code page 1252 has no U+012C (I with breve): the ANSI window gets its best fit, I; the euro
    // sign U+20AC is 0x80 there.
    const Lines unicode300 = Packet(0x12C, 'I');
    const Lines euro = Packet(0x20AC, 0x80);
    const KeyScriptCase cases[] = {
        {"A and B", "Ascii>65,66", AltNumpad("0065") + AltNumpad("0066")},
        {"resolved pieces", "Let>C=7\nAscii>%C%, 200", AltNumpad("0007") + AltNumpad("0200")},
        {"an empty argument is code 0", "Ascii>", AltNumpad("0000")},
        {"a trailing comma adds code 0", "Ascii>9,", AltNumpad("0009") + AltNumpad("0000")},
        {"above 255: Unicode input", "Ascii>300,8364", unicode300 + euro},
        {"SK_DELAY does not apply", "Let>SK_DELAY=5000\nAscii>1", AltNumpad("0001")},
    };
    for (const KeyScriptCase& c : cases) Expect(c);
}

TEST_F(KeyScriptsTest, AsciiStopsAtACodeOutsideTheRange)
{
    // Without a box: what is typed; a box takes the focus from the peer, so with one only the box is checked.
    const std::string box = "Information | Line: 1 Invalid Numeric Value for Ascii command. | OK,Abort";
    struct Case {
        const char* Name;
        std::string Script;
        Lines Boxes;
        Lines Typed;
    };
    const Case cases[] = {
        {"the codes before are typed, none after", "Let>IGNOREERRORS=1\nAscii>65,-1,66", {}, AltNumpad("0065")},
        {"above 65535", "Let>IGNOREERRORS=1\nAscii>65536,65", {}, {}},
        {"the box below 0", "Ascii>65,-1,66", {box}, {}},
        {"the box above 65535", "Ascii>70000", {box}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptOptions options;
        options.Answers = {"OK"};
        const TScriptRun run = harness.RunScript(c.Script + "\n" + kMarkerLine, options);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Boxes, c.Boxes);
        if (!c.Boxes.empty()) continue;
        const Lines expected = c.Typed + Marker() + RunEnd();
        EXPECT_EQ(NewLines(expected.size()), expected);
    }
}

// A run that waits for a key, started on a thread of its own; the peer sees its marker once the wait has begun.
class WaitKeyRun {
public:
    WaitKeyRun(const TScriptHarness& harness, const std::string& argument, int stopAfterMs)
    {
        TScriptOptions options;
        options.StopAfterMs = stopAfterMs;
        thread_ = std::thread([&harness, argument, options, this] {
            run_ = harness.RunScript(std::string(kMarkerLine) + "\nWaitKeyDown>" + argument +
                                         "\nLet>MACRO_RESULT=key down",
                                     options, "wait_key");
        });
    }
    ~WaitKeyRun()
    {
        if (thread_.joinable()) thread_.join();
    }
    const TScriptRun& Ended()
    {
        thread_.join();
        return run_;
    }

private:
    std::thread thread_;
    TScriptRun run_;
};

TEST_F(KeyScriptsTest, WaitKeyDownEndsWhenItsKeyGoesDownOrOnAStop)
{
    struct Case {
        const char* Name;
        std::string Argument;
        bool EndedByEnter;
    };
    const Case cases[] = {
        {"VK13 waits for Enter", "VK13", true},
        {"vk in lower case", "vk13", true},
        {"another key is no Enter", "VK27", false},
        {"an empty argument ends only by the stop", "", false},
        {"a word ends only by the stop", "Enter", false},
    };
    constexpr int kStopAfterMs = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WaitKeyRun waiting(harness, c.Argument, kStopAfterMs);
        NewLines(Marker().size());
        ::Sleep(300);  // more than one poll, so the Enter comes while the wait looks
        const TScriptRun press = harness.RunScript("Press>Enter", {}, "press_enter");
        EXPECT_EQ(press.ExitCode, 0) << press.Errors;
        const TScriptRun& run = waiting.Ended();
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Result() == "key down", c.EndedByEnter) << run.Result();
        SkipUntilQuiet();
    }
}

TEST(KeyScriptStop, AStopEndsALongRepeatAtOnce)
{
    const TScriptHarness harness;
    TScriptOptions options;
    options.StopAfterMs = 300;
    const TScriptRun run = harness.RunScript("Press>F15 * 100000000\nLet>MACRO_RESULT=went on", options);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_FALSE(run.TimedOut);
    EXPECT_NE(run.Result(), "went on");
    EXPECT_LT(run.Elapsed, milliseconds(10000));
}

TEST_F(KeyScriptsTest, SendTypesADoubleByteCharacterAsUnicodeInput)
{
    if (::GetACP() != 932)
        GTEST_SKIP() << "needs the Japanese code page 932: key_commands_scripts_japanese runs this under LANG=ja_JP.UTF-8";
    // Hiragana "a" (0x82 0xA0 in code page 932, U+3042), then b by its key; a lead byte at the end is dropped.
    Lines hiragana = Packet(0x3042, 0x82);
    hiragana.insert(hiragana.begin() + 2, Char(0xA0));
    Expect({"a double-byte character and b", "Send>\x82\xA0" "b\x82", hiragana + TypedTap('B', 0x30, 'b')});
}

// ---- Wine's notepad as the client -----------------------------------------------------------

// Wine's own notepad, started for the test and ended with it, never saved.
class NotepadTest : public ::testing::Test {
protected:
    static constexpr const char* kTitle = "Untitled - Notepad";

    void SetUp() override
    {
        if (::FindWindowA(nullptr, kTitle)) GTEST_SKIP() << "a notepad is open already";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        char commandLine[] = "notepad.exe";
        ASSERT_TRUE(::CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
        process_.Reset(started.hProcess);
        const TKernelHandle thread(started.hThread);
        ::WaitForInputIdle(process_.Get(), 10000);
        for (int tries = 0; tries < 100 && !window_; ++tries, ::Sleep(100)) window_ = ::FindWindowA(nullptr, kTitle);
        ASSERT_NE(window_, nullptr) << "no window \"" << kTitle << "\"";
        edit_ = ::FindWindowExA(window_, nullptr, "Edit", nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override
    {
        if (process_) ::TerminateProcess(process_.Get(), 0);
        if (process_) ::WaitForSingleObject(process_.Get(), 5000);
    }

    // The edit's text once it holds `length` characters (or what it holds after a while).
    std::string EditText(size_t length) const
    {
        std::string text;
        for (int tries = 0; tries < 50; ++tries, ::Sleep(100)) {
            char buffer[1024] = {};
            DWORD_PTR copied = 0;
            ::SendMessageTimeoutA(edit_, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                                  2000, &copied);
            text.assign(buffer, copied);
            if (text.size() >= length) break;
        }
        return text;
    }

    TKernelHandle process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(NotepadTest, SendTypesALineThatReadsBackAsWritten)
{
    // No parentheses: Wine's layout names no key for them, so they go by Alt and the keypad digits,
    // which Wine does not compose.
    const std::string line = "Hello, World! 0123 456.789 a+b*c = [x]; {y} \"q\" 'r' <s> & ~`|\\?/_#$^@";
    const TScriptHarness harness;
    const TScriptRun run = harness.RunScript(std::string("SetFocus>") + kTitle + "\nSend>" + line);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Boxes, Lines{});
    EXPECT_EQ(EditText(line.size()), line);
}

// ---- The input block ------------------------------------------------------------------------

// The host form in this process with the keyboard family bound, its input block calling a recorder
// in place of the system: "B" a block, "F" a free, "F!" a free after a box was shown.
class InputBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application = std::make_unique<TApplication>("Kolvex", "kolvex.exe -NOSYSTRAY");
        host = std::make_unique<TfrmDrellan>(*application);
        answers = std::make_unique<TMessageAnswers>(*application);
        keyboard_commands::Bind(host->Dispatcher());
        host->InputBlock() = TInputBlock([this](bool block) {
            calls += block ? "B" : answers->Texts().empty() ? "F" : "F!";
            return true;
        });
    }
    void TearDown() override
    {
        answers.reset();
        host.reset();
        application.reset();
    }

    void RunInHost(const std::string& script)
    {
        TRunArguments arguments;
        arguments.Name = "block";
        arguments.ScriptFile = harness.WriteFile("block.scp", script);
        arguments.LogLevel = "0";
        RunMacro(*host, arguments, kDebugOff);
    }

    TScriptHarness harness;
    std::unique_ptr<TApplication> application;
    std::unique_ptr<TfrmDrellan> host;
    std::unique_ptr<TMessageAnswers> answers;
    std::string calls;
};

TEST_F(InputBlockTest, BlockedInputIsFreedAtTheRunsEndAndBeforeABox)
{
    struct Case {
        const char* Name;
        std::string Script;
        std::string ExpectedCalls;
        size_t Boxes;
    };
    const Case cases[] = {
        {"freed at the end of the run", "BlockInput>1", "BF", 0},
        {"freed by the script: nothing left at the end", "BlockInput>1\r\nBlockInput>0", "BF", 0},
        {"any other text frees", "BlockInput>yes", "F", 0},
        {"freed before the error box shows", "BlockInput>1\r\nAscii>-1", "BF", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        calls.clear();
        answers.reset();  // its end takes the observer away, so before the next one comes
        answers = std::make_unique<TMessageAnswers>(*application);
        RunInHost(c.Script);
        EXPECT_EQ(calls, c.ExpectedCalls);
        EXPECT_EQ(answers->Texts().size(), c.Boxes);
        EXPECT_FALSE(host->InputBlock().Blocked());
    }
}

TEST_F(InputBlockTest, AStopFreesBlockedInput)
{
    host->InputBlock().Block(true);
    host->StopMacro();
    EXPECT_EQ(calls, "BF");
    EXPECT_FALSE(host->InputBlock().Blocked());
}

TEST(SystemInputBlock, BlocksAndFreesTheUsersInput)
{
    if (!CallSystemBlockInput(true))
        GTEST_SKIP() << "skipped: that BlockInput blocks the user's input; Wine does not implement it (FALSE)";
    EXPECT_TRUE(CallSystemBlockInput(false));
}

TEST(KeyScriptBlockInput, ARunGoesOnWhateverTheSystemAnswers)
{
    const TScriptHarness harness;
    ExpectScriptCase(harness, {"block and free", "BlockInput>1\nLet>MACRO_RESULT=went on\nBlockInput>0", {},
                               "went on", {}});
}

} // namespace
