// The table of every setting the program keeps: its name, kind, text when nothing is stored, and whether that text is then stored.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

enum class TSettingKind {
    FlagOn1,    // on when the text is "1", off for any other
    FlagOff0,   // off when the text is "0", on for any other
    TrueFalse,  // "True" or "False" in any letter case, or a whole number (0 false, any other true)
    Shortcut,   // a shortcut as text ("Shift+Esc")
    Number,     // a whole number
    Path,       // a file or folder path, or a program to start
    Text,
};

// Traits of a setting, combined with |.
enum TSettingTraits : unsigned {
    kPlain = 0,
    kWritten = 1,  // the program stores the default when it finds nothing
    kSecret = 2,   // a password or key: its text never goes into a log
    kFamily = 4,   // the name is the first part; each member adds its own tag ("Column" + tag)
};

struct TSettingInfo {
    std::string_view Name;
    TSettingKind Kind;
    // The text that stands when nothing is stored; empty when there is none or the caller works it
    // out (a window's position centred on the screen, a column's place in the design).
    std::string_view Default;
    unsigned Traits = kPlain;
    // A number outside these bounds reads as the nearest of them.
    int32_t Least = std::numeric_limits<int32_t>::min();
    int32_t Most = std::numeric_limits<int32_t>::max();

    bool WritesDefault() const { return (Traits & kWritten) != 0; }
    bool IsSecret() const { return (Traits & kSecret) != 0; }
    bool IsFamily() const { return (Traits & kFamily) != 0; }
};

std::span<const TSettingInfo> AllSettings();
// The entry of a setting, letter case ignored (a family's entry for each of its members); null
// when the program keeps no setting of that name.
const TSettingInfo* FindSetting(std::string_view name);
// Whether the setting's text must stay out of logs; unknown names count as secret too, so a
// misspelt name shows nothing.
bool IsSecretSetting(std::string_view name);
