// TSendKeys: plays coded key strings (one byte per key action), texts, character codes and direct key events as keyboard input.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/coded_keys.h"

class InterpreterHost;

class TSendKeys {
public:
    // `host` lets the messages run between keys, waits, and tells of a stop.
    explicit TSendKeys(InterpreterHost& host) : host_(host) {}

    // Plays the string byte by byte, letting the messages run after each byte.
    void SendCodedKeys(std::string_view keys);
    // Types a text character by character through the current layout (PlanCharacter), waiting
    // `delayMs` after each character, a double-byte one included; `ignoreCaps` types the letters as
    // written while Caps Lock is on. Messages run on a time slice; a stop of the run going on ends it.
    // Without a delay the keys of several characters go in one SendInput call, a call at least every slice.
    void SendText(std::string_view text, int32_t delayMs, bool ignoreCaps);
    // Types one character code: 0-255 as Alt and the keypad digits, 256-65535 as Unicode input.
    void SendCharacterCode(int32_t code);
    // Sends the events one by one, letting the messages run after each.
    void SendKeyEvents(std::span<const TKeyEvent> events);
    // Lets up every key that went down through this component and was not released since.
    void ReleaseHeldKeys();

private:
    void Play(std::span<const TKeyEvent> events);
    // Plays the events and empties the list.
    void PlayPending(std::vector<TKeyEvent>& events);
    // A double-byte character of the ANSI code page as its UTF-16 units, then messages and 50 ms.
    void SendUnicodeText(const std::string& character);
    // Whether the last message turn is a time slice ago.
    bool MessageTurnDue() const;
    // Lets the messages run when a turn is due.
    void MessageTurn();

    InterpreterHost& host_;
    THeldKeys held_;
    uint64_t lastMessageTurn_ = 0;
};

// Presses (or lets up) one key as keyboard input, outside any run.
void PressVirtualKey(uint16_t virtualKey, bool up);
