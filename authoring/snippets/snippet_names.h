// The rules for what snippets.ini may hold: names of snippets and categories, the snippet file names read and removed, and the name of a new snippet file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Why `name` cannot name a snippet or a category in snippets.ini, none when it can: a blank name,
// "=", "[", "]" or a line break in it, or a ";" at its start would be read back as something else.
std::optional<std::string> SnippetNameProblem(std::string_view name);

// True when `fileName`, as the ini names a snippet's file, is a bare file name: read and removed
// inside the "snippets" folder only (no folder part, no drive, no device, not "." or "..").
bool IsBareSnippetFileName(std::string_view fileName);

// "yyyymmdd", the tick count in decimal and ".txt".
std::string SnippetFileName(std::string_view date, uint32_t ticks);

// The date and the tick count a new file name is made from, and a wait that lets the program's
// messages run while a taken name is made again.
class TSnippetClock {
public:
    virtual ~TSnippetClock() = default;
    // Today's date as "yyyymmdd".
    virtual std::string Today() = 0;
    // Milliseconds since the system started.
    virtual uint32_t Ticks() = 0;
    virtual void LetMessagesRun() = 0;
};

// A file name of the clock's date and tick count that `taken` says is free, made again (the
// messages running between) until it is.
std::string NewSnippetFileName(TSnippetClock& clock, const std::function<bool(const std::string&)>& taken);
