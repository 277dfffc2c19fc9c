// The command vocabulary and the dispatcher: every command code, its command word, and the routine bound to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct TRunContext;

// A command routine: the argument text (resolved first when its entry says so) and the entry's extra value.
using CommandRoutine = void (*)(TRunContext& ctx, const std::string& argument, int32_t extra);

// The text the run log shows for a line of the code, in place of the resolved line.
using LogTextRoutine = std::string (*)(TRunContext& ctx, const std::string& line);

enum class TArgumentMode : uint8_t { Raw, Resolved };

// One entry of the dispatcher's table, in the dispatcher's order.
struct TCommandSpec {
    std::string_view Code;
    std::string_view Word;
    TArgumentMode Mode = TArgumentMode::Raw;
    int32_t Extra = 0;
};

// Every code the dispatcher takes, in its order.
std::span<const TCommandSpec> CommandVocabulary();

class CommandDispatcher {
public:
    CommandDispatcher();
    // Binds the routine of a code of the vocabulary (a code outside it is a programming error).
    void Bind(std::string_view code, CommandRoutine routine);
    bool IsBound(std::string_view code) const;
    // A code whose lines must not reach the log as they resolve (a password in them) gets its own form.
    void BindLogText(std::string_view code, LogTextRoutine routine);
    // The form the code's routine gives, or none when the code has no form of its own.
    LogTextRoutine LogTextOf(const std::string& code) const;
    // Sets CWD to the current folder, then runs the code's routine; an unknown or unbound code does nothing.
    void ExecuteCommand(const std::string& code, const std::string& argument, TRunContext& ctx) const;

private:
    struct Entry {
        const TCommandSpec* Spec = nullptr;
        CommandRoutine Routine = nullptr;
        LogTextRoutine LogText = nullptr;
    };
    // Codes are three characters: a hash of a few multiplications, asked before every command.
    struct CodeHash {
        size_t operator()(std::string_view code) const noexcept
        {
            size_t hash = code.size();
            for (const char c : code) hash = hash * 131 + static_cast<unsigned char>(c);
            return hash;
        }
    };
    std::unordered_map<std::string_view, Entry, CodeHash> entries_;
};
