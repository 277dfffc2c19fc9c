// TSendKeys: plays a coded key string (one byte per key action) as keyboard input.
#pragma once

#include <string_view>

class InterpreterHost;

class TSendKeys {
public:
    // `host` lets the messages run between two keys.
    explicit TSendKeys(InterpreterHost& host) : host_(host) {}

    void SendCodedKeys(std::string_view keys);

private:
    InterpreterHost& host_;
};
