// TSendKeys: plays a coded key string (one byte per key action) and direct key events as keyboard input.
#pragma once

#include <span>
#include <string_view>

#include "desktop/coded_keys.h"

class InterpreterHost;

class TSendKeys {
public:
    // `host` lets the messages run between two keys.
    explicit TSendKeys(InterpreterHost& host) : host_(host) {}

    // Plays the string byte by byte, letting the messages run after each byte.
    void SendCodedKeys(std::string_view keys);
    // Types one byte of a text as the character it is (TextCharacterEvents), then lets the messages run.
    void TypeCharacter(char character);
    // Sends the events one by one, letting the messages run after each.
    void SendKeyEvents(std::span<const TKeyEvent> events);
    // Lets up every key that went down through this component and was not released since.
    void ReleaseHeldKeys();

private:
    void Play(std::span<const TKeyEvent> events);

    InterpreterHost& host_;
    THeldKeys held_;
};
