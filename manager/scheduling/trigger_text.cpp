// The trigger text: prefixes read into kinds, and the dialog's trigger controls written as the text and read back.
#include "manager/scheduling/trigger_text.h"

#include <algorithm>

#include "manager/library/macro_line.h"

namespace {

// ReadTrigger takes the kind from a row and SetTrigger its controls. GetTrigger does not use the
// table but builds the prefix through PrefixFor, so a new prefix has to be added in both places
// and must be kTriggerPrefixLength characters long.
struct TPrefixEntry {
    std::string_view Prefix;
    TTriggerKind Kind;
    TTriggerControls Controls;  // the subject left empty
};

// Every prefix with its kind and the controls that write it.
const std::array<TPrefixEntry, 9> kPrefixes = {{
    {"\xA4\xA4\xA4", TTriggerKind::VisibleWindowOpened, {TTriggerType::WindowEvent, 0, {}, true}},
    {"00\xA4", TTriggerKind::VisibleWindowClosed, {TTriggerType::WindowEvent, 1, {}, true}},
    {"01\xA4", TTriggerKind::WindowClosed, {TTriggerType::WindowEvent, 1, {}, false}},
    {"10\xA4", TTriggerKind::FileExists, {TTriggerType::FileEvent, 0, {}, false}},
    {"11\xA4", TTriggerKind::FileMissing, {TTriggerType::FileEvent, 1, {}, false}},
    {"20\xA4", TTriggerKind::FolderExists, {TTriggerType::FolderEvent, 0, {}, false}},
    {"21\xA4", TTriggerKind::FolderMissing, {TTriggerType::FolderEvent, 1, {}, false}},
    {"22\xA4", TTriggerKind::FileAdded, {TTriggerType::FolderEvent, 2, {}, false}},
    {"23\xA4", TTriggerKind::FileDeleted, {TTriggerType::FolderEvent, 3, {}, false}},
}};

std::string WithColons(std::string_view text)
{
    std::string result(text);
    std::replace(result.begin(), result.end(), kTriggerColon, ':');
    return result;
}

// The way back is WithColons, which makes a colon of every such byte; a subject that held the byte
// itself would come back with a colon.
std::string WithStoredColons(std::string text)
{
    std::replace(text.begin(), text.end(), ':', kTriggerColon);
    return text;
}

// No prefix begins another, so the order of the rows does not matter. A text shorter than three
// characters matches none. The pointer leads into the constant table and must not be freed.
const TPrefixEntry* PrefixOf(std::string_view text)
{
    const auto found = std::find_if(kPrefixes.begin(), kPrefixes.end(),
                                    [text](const TPrefixEntry& entry) { return text.starts_with(entry.Prefix); });
    return found == kPrefixes.end() ? nullptr : &*found;
}

int32_t OptionIn(int32_t option, size_t optionCount)
{
    // With the four folder options, 3 is kept, while 4 or -1 becomes 0.
    return option >= 0 && static_cast<size_t>(option) < optionCount ? option : 0;
}

std::string WindowPrefix(const TTriggerControls& controls)
{
    const bool closed = OptionIn(controls.Option, kWindowTriggerOptions.size()) == 1;
    if (controls.OnlyVisible) return closed ? "00\xA4" : "\xA4\xA4\xA4";
    return closed ? "01\xA4" : "";
}

// The option must be a single digit, which OptionIn ensures at both calls; type '2' with option 3
// gives "23" and the mark.
std::string NumberedPrefix(char type, int32_t option) { return {type, static_cast<char>('0' + option), kTriggerMark}; }

std::string PrefixFor(const TTriggerControls& controls)
{
    switch (controls.Type) {
    case TTriggerType::WindowEvent: return WindowPrefix(controls);
    case TTriggerType::FileEvent: return NumberedPrefix('1', OptionIn(controls.Option, kFileTriggerOptions.size()));
    case TTriggerType::FolderEvent:
        return NumberedPrefix('2', OptionIn(controls.Option, kFolderTriggerOptions.size()));
    case TTriggerType::None: break;
    }
    return {};
}

} // namespace

TTrigger ReadTrigger(std::string_view text)
{
    if (text.empty()) return {};
    const std::string plain = WithColons(text);
    const TPrefixEntry* entry = PrefixOf(plain);
    if (!entry) return {TTriggerKind::WindowOpened, plain};
    // The matched prefix guarantees the length, so substr cannot throw; a text that is only a
    // prefix gives an empty subject. "10", the mark and "C:\a.txt" read as FileExists on
    // "C:\a.txt".
    return {entry->Kind, plain.substr(kTriggerPrefixLength)};
}

std::string GetTrigger(const TTriggerControls& controls)
{
    // Returns before the subject is added: a subject left in the edit would otherwise be stored
    // without a prefix and read back as a window title.
    if (controls.Type == TTriggerType::None) return {};
    return WithStoredColons(PrefixFor(controls) + controls.Subject);
}

TTriggerControls SetTrigger(std::string_view text)
{
    if (text.empty()) return {};
    const std::string plain = WithColons(text);
    const TPrefixEntry* entry = PrefixOf(plain);
    if (!entry) return {TTriggerType::WindowEvent, 0, plain, false};
    // A copy, since the row is shared and constant; only the subject differs from text to text.
    TTriggerControls controls = entry->Controls;
    controls.Subject = plain.substr(kTriggerPrefixLength);
    return controls;
}
