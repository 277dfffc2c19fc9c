// The trigger text of a macro record: its prefixes and subject, read into the kind it names, and the properties dialog's trigger controls turned into the text and back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The character that ends a trigger prefix.
inline constexpr char kTriggerMark = '\xA4';
// A text's trigger prefix is this long.
inline constexpr size_t kTriggerPrefixLength = 3;

// Every kind of trigger, and what it watches.
enum class TTriggerKind : uint8_t {
    None,
    WindowOpened,         // no prefix: a bare window title
    VisibleWindowOpened,  // the mark three times
    VisibleWindowClosed,  // "00" and the mark
    WindowClosed,         // "01" and the mark
    FileExists,           // "10" and the mark
    FileMissing,          // "11" and the mark
    FolderExists,         // "20" and the mark
    FolderMissing,        // "21" and the mark
    FileAdded,            // "22" and the mark: the folder holds more files than counted
    FileDeleted,          // "23" and the mark: the folder holds fewer files than counted
};

// A trigger read from its text: the kind and its subject (a window title, a file or a folder path),
// its colons restored.
struct TTrigger {
    TTriggerKind Kind = TTriggerKind::None;
    std::string Subject;

    bool operator==(const TTrigger&) const = default;
};

// Reads a trigger text as the record or the dialog holds it (colons as themselves or as the byte
// 0x87). Empty: none. A text whose first three characters are no prefix is a bare window title.
TTrigger ReadTrigger(std::string_view text);

// ---- The properties dialog's trigger controls.

// The type combo's items, in order.
enum class TTriggerType : uint8_t { None, WindowEvent, FileEvent, FolderEvent };
inline constexpr std::array<std::string_view, 4> kTriggerTypeItems = {"None", "Window Event", "File Event",
                                                                      "Folder Event"};
// The option combo's items for each type.
inline constexpr std::array<std::string_view, 2> kWindowTriggerOptions = {"Window Opened", "Window Closed"};
inline constexpr std::array<std::string_view, 2> kFileTriggerOptions = {"File Exists", "File Does Not Exist"};
inline constexpr std::array<std::string_view, 4> kFolderTriggerOptions = {
    "Folder Exists", "Folder Does Not Exist", "New File in Folder", "File Deleted from Folder"};
inline constexpr std::string_view kOnlyWhenVisibleCaption = "Only when visible";

// What the trigger controls show: the type, the option's index in its combo, the subject edit and
// the "Only when visible" box (window events only).
struct TTriggerControls {
    TTriggerType Type = TTriggerType::None;
    int32_t Option = 0;
    std::string Subject;
    bool OnlyVisible = false;

    bool operator==(const TTriggerControls&) const = default;
};

// The trigger text of the controls, every colon stored as the byte 0x87. "None" gives an empty text.
// An option index out of its combo's range counts as the first option.
std::string GetTrigger(const TTriggerControls& controls);
// The controls for a trigger text (0x87 or colons). An empty text selects "None" (the dialog then
// hides its trigger panel); any text that has no prefix is a window title opened, not only visible.
TTriggerControls SetTrigger(std::string_view text);
