// The program's hot keys on their window: the program keys handed to their actions, a macro key's run with the held keys released around it.
#include "manager/runs/run_hot_keys.h"

#include <utility>

#include "desktop/host_form.h"
#include "desktop/send_keys.h"
#include "manager/runs/run_dispatch.h"

TRunHotKeys::TRunHotKeys(const TMacroTable& table, TRunDispatch& dispatch, TfrmDrellan& host,
                         TProgramKeyActions actions)
    : table_(table), dispatch_(dispatch), host_(host), actions_(std::move(actions))
{
}

TRunHotKeys::~TRunHotKeys() = default;

void TRunHotKeys::Start(std::string_view stopKey, std::string_view pauseKey, bool macroKeys)
{
    THotKeyHandlers handlers;
    handlers.MacroKey = [this](const THotKeyEntry& entry, uint8_t virtualKey) { RunMacroKey(entry, virtualKey); };
    handlers.ProgramKey = [this](TProgramKey key) {
        const std::function<void()>& action = key == TProgramKey::Stop    ? actions_.Stop
                                              : key == TProgramKey::Pause ? actions_.Pause
                                                                          : actions_.RecordStop;
        if (action) action();
    };
    window_ = std::make_unique<THotKeyWindow>(table_, std::move(handlers));
    window_->RegisterProgramKeys(stopKey, pauseKey);
    macroKeys_ = macroKeys;
    RegisterMacroHotKeys();
}

void TRunHotKeys::RegisterProgramKeys(std::string_view stopKey, std::string_view pauseKey)
{
    if (window_) window_->RegisterProgramKeys(stopKey, pauseKey);
}

void TRunHotKeys::UnregisterPauseKey()
{
    if (window_) window_->UnregisterPauseKey();
}

void TRunHotKeys::RegisterMacroHotKeys()
{
    if (window_ && macroKeys_) window_->RegisterMacroHotKeys();
}

void TRunHotKeys::UnregisterMacroHotKeys()
{
    if (window_) window_->UnregisterMacroHotKeys();
}

bool TRunHotKeys::RegisterRecorderKey(char letter)
{
    // The virtual key of a letter is its upper-case character.
    return window_ && window_->RegisterRecorderKey(static_cast<uint8_t>(letter));
}

void TRunHotKeys::UnregisterRecorderKey()
{
    if (window_) window_->UnregisterRecorderKey();
}

void TRunHotKeys::RunMacroKey(const THotKeyEntry& entry, uint8_t virtualKey)
{
    const TRunDispatch::TDispatchScope dispatching(dispatch_);
    // The keys still held for the hot key would reach the script's first keystrokes.
    host_.ReleaseModifierKeys();
    for (const WORD key : {WORD(VK_LWIN), WORD(VK_RWIN), WORD(virtualKey)}) PressVirtualKey(key, true);
    dispatch_.RunManual(entry.Name);
    PressVirtualKey(virtualKey, true);
}
