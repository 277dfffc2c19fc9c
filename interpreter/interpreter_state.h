// Process state of the interpreter that every run shares, nested runs included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/cipher.h"

struct TRunContext;

// The three letters that begin the key of every enciphered script file, unless the settings name others.
inline constexpr const char* kScriptKeyPrefix = "KVX";

struct TInterpreterState {
    // The stop flag: set by the stop request, cleared at each run start.
    bool StopRequested = false;
    // Counts stop requests, so a run also sees a stop that a nested run cleared before it looked.
    uint64_t StopGeneration = 0;
    bool Paused = false;
    bool BlinkTray = false;
    bool GuardScreenSaver = true;
    bool VBScriptAvailable = false;
    // Auto-answer of the question window: armed, and the milliseconds left before it answers.
    bool AutoConfirm = false;
    int32_t AutoConfirmMs = 0;
    // State of the class library's random generator (seeded from the clock or by RND_SEED).
    uint32_t RandSeed = 0;
    // Fixed first part and per-macro second part of the key of enciphered script files.
    std::string ScriptKeyPrefix;
    std::string MacroPassword;
    TDAVizov Cipher;
    // Records "dialog:control" of script-dialog events.
    std::vector<std::string> DialogEvents;

    std::string OSVersion;
    std::string WindowsFolder;
    std::string SystemFolder;
    std::string LogonUserName;
    std::string MachineName;

    // The cells and watch list handed to runs that no debugger follows.
    std::vector<std::string> WatchList;
    int32_t DebugLineCell = 0;
    int32_t DebugStateCell = 0;

    // Runs going on, innermost last.
    std::vector<TRunContext*> ActiveRuns;

    // Marks a stop for every run going on.
    void RequestStop()
    {
        StopRequested = true;
        ++StopGeneration;
    }
};
