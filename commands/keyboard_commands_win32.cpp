// The keyboard commands, played through the desktop's key-sending component and input block.
#include "commands/keyboard_commands.h"

#include <string_view>
#include <utility>

#include <windows.h>

#include "commands/command_pattern.h"
#include "desktop/desktop_services.h"
#include "desktop/key_names.h"
#include "desktop/text_typing.h"
#include "desktop/thread_keyboard_layout.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace keyboard_commands {

namespace {

// Coded keys win when an action carries both forms; the events are sent only when the coded text
// is empty.
void Play(TSendKeys& keys, const TNamedKeyAction& action)
{
    if (!action.CodedKeys.empty())
        keys.SendCodedKeys(action.CodedKeys);
    else
        keys.SendKeyEvents(action.Events);
}

// How often WaitKeyDown looks at its key.
constexpr int64_t kKeyPollMs = 250;

// Whether the key is down, or went down since the last look.
bool KeyWentDown(uint8_t virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8001) != 0; }

bool LegacyKeys(TRunContext& ctx) { return SettingIsOn(ctx, "SK_LEGACY"); }

// Taps the lock key when its toggle state differs from `on`.
void SetLockKey(TRunContext& ctx, uint8_t virtualKey, bool on)
{
    // The low bit of GetKeyState is the toggle state; the high bit, which tells whether the key is
    // held, is masked out.
    const bool toggled = (::GetKeyState(virtualKey) & 1) != 0;
    // A tap flips the lock, so tapping when the state is already right would turn it the wrong
    // way: CapsOn with Caps Lock lit must send nothing.
    if (toggled == on) return;
    DesktopOf(ctx).KeySender().SendKeyEvents(LockKeyTap(virtualKey));
}

} // namespace

// The count is resolved, so it may come from a variable, while the key name is used as written.
// "Enter * 3" is cut at the first star into the name "Enter" and the count 3; without a star the
// whole argument is the name, untrimmed, and is played once.
void Press(TRunContext& ctx, const std::string& argument, int32_t)
{
    std::string keyName = argument;
    int32_t count = 1;
    if (const size_t star = argument.find('*'); star != std::string::npos) {
        count = StrToIntOrZero(ctx.Resolve(TrimView(std::string_view(argument).substr(star + 1))));
        keyName = Trim(std::string_view(argument).substr(0, star));
    }
    // A count that reads as zero or less presses nothing.
    if (count <= 0) return;
    const TNamedKeyAction action = PressKeyAction(keyName, LegacyKeys(ctx));
    if (action.Empty()) return;
    TSendKeys& keys = DesktopOf(ctx).KeySender();
    for (int32_t repetition = 0; repetition < count; ++repetition) {
        // Looked at before each repetition, so that a stop cuts a large count short.
        if (StopRequestedForCurrentRun(ctx.State)) return;
        Play(keys, action);
    }
}

void Release(TRunContext& ctx, const std::string& argument, int32_t)
{
    // No repeat count is cut off here: a star and what follows it stay part of the key name.
    const TNamedKeyAction action = ReleaseKeyAction(argument, LegacyKeys(ctx));
    if (!action.Empty()) Play(DesktopOf(ctx).KeySender(), action);
}

void CapsOn(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::Capital, true); }
void CapsOff(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::Capital, false); }
void ScrollOn(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::Scroll, true); }
void ScrollOff(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::Scroll, false); }
void NumOn(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::NumLock, true); }
void NumOff(TRunContext& ctx, const std::string&, int32_t) { SetLockKey(ctx, VirtualKey::NumLock, false); }

void SendText(TRunContext& ctx, const std::string& text, int32_t delayMs, bool ignoreCaps)
{
    DesktopOf(ctx).KeySender().SendText(text, delayMs, ignoreCaps);
}

void Send(TRunContext& ctx, const std::string& argument, int32_t)
{
    const bool ignoreCaps = SettingIsOn(ctx, "SK_IGNORECAPS");
    const int32_t delayMs = NumericSetting(ctx, "SK_DELAY");
    SendText(ctx, ctx.Resolve(argument), delayMs, ignoreCaps);
}

void Ascii(TRunContext& ctx, const std::string& argument, int32_t)
{
    TSendKeys& keys = DesktopOf(ctx).KeySender();
    // The added comma ends the last code like the others, so "65,66" is cut as "65," and then
    // "66,".
    std::string rest = argument + ",";
    while (!rest.empty()) {
        if (ctx.StopSeen()) return;
        TArgumentCut cut = CutFirstPiece(rest);
        const int32_t code = StrToIntOrZero(ctx.Resolve(cut.Piece));
        // Codes are checked one at a time, so those ahead of a bad one have already been typed
        // when the error is reported.
        if (code < 0 || code > kLargestCharacterCode) {
            ReportCommandError(ctx, "Invalid Numeric Value for Ascii command.");
            return;
        }
        keys.SendCharacterCode(code);
        rest = std::move(cut.Rest);
    }
}

void WaitKeyDown(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The argument is resolved once; a variable changed during the wait does not change the key
    // watched.
    const uint8_t key = KeyToWaitFor(ctx.Resolve(argument), TThreadKeyboardLayout());
    if (key != VirtualKey::None) KeyWentDown(key);  // forgets a press from before the wait
    // With VirtualKey::None no key can end the loop, and only a stop does.
    while (!ctx.StopSeen()) {
        if (key != VirtualKey::None && KeyWentDown(key)) return;
        // A tap that begins and ends between two looks is normally still noticed, through the low
        // bit that GetAsyncKeyState keeps until it is next read.
        ctx.Host.WaitMilliseconds(kKeyPollMs);
    }
}

void BlockInput(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The comparison is exact: "1" with a space beside it frees the input.
    DesktopOf(ctx).InputBlock().Block(ctx.Resolve(argument) == "1");
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("PRE", Press);
    dispatcher.Bind("REL", Release);
    dispatcher.Bind("CAP", CapsOn);
    dispatcher.Bind("COF", CapsOff);
    dispatcher.Bind("SON", ScrollOn);
    dispatcher.Bind("SOF", ScrollOff);
    dispatcher.Bind("NON", NumOn);
    dispatcher.Bind("NOF", NumOff);
    dispatcher.Bind("SEN", Send);
    dispatcher.Bind("ASC", Ascii);
    dispatcher.Bind("WKD", WaitKeyDown);
    dispatcher.Bind("BLO", BlockInput);
}

} // namespace keyboard_commands
