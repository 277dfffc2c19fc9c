// Tests of the trigger text: kinds read from prefixes, and the dialog's controls written as the text and read back.
#include <string>

#include <gtest/gtest.h>

#include "manager/scheduling/trigger_text.h"

namespace {

// Each row is checked in three directions: the controls must write the stored text, the stored
// text must set the same controls again, and ReadTrigger must name the kind from that text.
struct TextCase {
    const char* name;
    TTriggerControls controls;
    // In these bytes \xA4 ends a prefix and \x87 takes the place of a colon. Literals are split
    // before letters such as C or a because a hex escape swallows every hex digit after it.
    std::string stored;
    TTriggerKind kind;
};

// Every option of every type, with the text it stores and the kind that text reads as.
const TextCase kTextCases[] = {
    {"opened", {TTriggerType::WindowEvent, 0, "Notepad", false}, "Notepad", TTriggerKind::WindowOpened},
    {"opened visible", {TTriggerType::WindowEvent, 0, "Notepad", true}, "\xA4\xA4\xA4Notepad",
     TTriggerKind::VisibleWindowOpened},
    {"closed visible", {TTriggerType::WindowEvent, 1, "Notepad", true}, "00\xA4Notepad",
     TTriggerKind::VisibleWindowClosed},
    {"closed", {TTriggerType::WindowEvent, 1, "Note*", false}, "01\xA4Note*", TTriggerKind::WindowClosed},
    {"file exists", {TTriggerType::FileEvent, 0, "C:\\in\\a.txt", false}, "10\xA4" "C\x87\\in\\a.txt",
     TTriggerKind::FileExists},
    {"file missing", {TTriggerType::FileEvent, 1, "a.txt", false}, "11\xA4" "a.txt", TTriggerKind::FileMissing},
    {"folder exists", {TTriggerType::FolderEvent, 0, "D:\\x", false}, "20\xA4" "D\x87\\x", TTriggerKind::FolderExists},
    {"folder missing", {TTriggerType::FolderEvent, 1, "D:\\x", false}, "21\xA4" "D\x87\\x",
     TTriggerKind::FolderMissing},
    {"new file", {TTriggerType::FolderEvent, 2, "D:\\x", false}, "22\xA4" "D\x87\\x", TTriggerKind::FileAdded},
    {"file deleted", {TTriggerType::FolderEvent, 3, "D:\\x", false}, "23\xA4" "D\x87\\x", TTriggerKind::FileDeleted},
};

TEST(TriggerText, EachOptionStoresItsPrefixAndReadsBack)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetTrigger(c.controls), c.stored);
        EXPECT_EQ(SetTrigger(c.stored), c.controls);
        // The subject comes back without its prefix and with its colons, so "20\xA4" "D\x87\\x"
        // reads as FolderExists with "D:\\x".
        const TTrigger read = ReadTrigger(c.stored);
        EXPECT_EQ(read.Kind, c.kind);
        EXPECT_EQ(read.Subject, c.controls.Subject);
    }
}

TEST(TriggerText, NoneAndTextsWithoutAPrefix)
{
    // The type None wins over everything else: the option, the subject and the flag are all filled
    // here and none of them reaches the text.
    EXPECT_EQ(GetTrigger({TTriggerType::None, 2, "ignored", true}), "");
    EXPECT_EQ(SetTrigger(""), TTriggerControls{});
    EXPECT_EQ(ReadTrigger("").Kind, TTriggerKind::None);

    struct Case {
        const char* text;
        const char* subject;
    };
    // No prefix of the table: the whole text is a title opened, not only visible, colons restored.
    const Case bare[] = {
        {"24\xA4" "Folder", "24\xA4" "Folder"},
        {"1\xA4x", "1\xA4x"},
        {"10", "10"},
        {"0", "0"},
        {"\xA4\xA4Title", "\xA4\xA4Title"},
        {"Report\x87 May", "Report: May"},
        {"Report: May", "Report: May"},
    };
    // "24" is one past the last folder option, and "10" lacks the \xA4 that would make it a
    // prefix, so both stay part of the title.
    for (const Case& c : bare) {
        SCOPED_TRACE(c.text);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ(SetTrigger(c.text), (TTriggerControls{TTriggerType::WindowEvent, 0, c.subject, false}));
        EXPECT_EQ(ReadTrigger(c.text), (TTrigger{TTriggerKind::WindowOpened, c.subject}));
    }
}

TEST(TriggerText, AnOptionOutOfItsComboCountsAsTheFirst)
{
    // A file event has the options 0 and 1, and 4 falls back to 0, giving "10"; taking the nearest
    // option would give "11".
    EXPECT_EQ(GetTrigger({TTriggerType::FileEvent, 4, "a", false}), "10\xA4" "a");
    EXPECT_EQ(GetTrigger({TTriggerType::FolderEvent, -1, "a", false}), "20\xA4" "a");
    // Only the option falls back. The visible flag still counts, so the result is the prefix of a
    // visible window opened.
    EXPECT_EQ(GetTrigger({TTriggerType::WindowEvent, 7, "a", true}), "\xA4\xA4\xA4" "a");
}

} // namespace
