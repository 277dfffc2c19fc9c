// Trigger texts as macro records and the properties dialog hold them. The record's reader and the dialog's
// controls agree on the kind and subject of any text; the controls written as a text read back as the same
// controls and the same trigger, also when the text is kept in a macro record's line.
#include <string>
#include <string_view>

#include "manager/library/macro_line.h"
#include "manager/scheduling/trigger_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct TControlsKind {
    TTriggerType Type;
    int32_t Option;
    bool OnlyVisible;
    TTriggerKind Kind;
};

// The trigger each setting of the dialog's controls stands for.
constexpr TControlsKind kKinds[] = {
    {TTriggerType::WindowEvent, 0, false, TTriggerKind::WindowOpened},
    {TTriggerType::WindowEvent, 0, true, TTriggerKind::VisibleWindowOpened},
    {TTriggerType::WindowEvent, 1, true, TTriggerKind::VisibleWindowClosed},
    {TTriggerType::WindowEvent, 1, false, TTriggerKind::WindowClosed},
    {TTriggerType::FileEvent, 0, false, TTriggerKind::FileExists},
    {TTriggerType::FileEvent, 1, false, TTriggerKind::FileMissing},
    {TTriggerType::FolderEvent, 0, false, TTriggerKind::FolderExists},
    {TTriggerType::FolderEvent, 1, false, TTriggerKind::FolderMissing},
    {TTriggerType::FolderEvent, 2, false, TTriggerKind::FileAdded},
    {TTriggerType::FolderEvent, 3, false, TTriggerKind::FileDeleted},
};

TTriggerKind KindOf(const TTriggerControls& controls)
{
    for (const TControlsKind& entry : kKinds)
        if (entry.Type == controls.Type && entry.Option == controls.Option && entry.OnlyVisible == controls.OnlyVisible)
            return entry.Kind;
    FuzzCheck(controls.Type == TTriggerType::None, "the controls show a trigger of some kind");
    return TTriggerKind::None;
}

// The trigger as the macro record keeps it: a field of its line.
TTrigger ReadThroughRecord(const std::string& text)
{
    TSchedFields record;
    record.Name = "Watcher";
    record.Trigger = text;
    return ReadTrigger(ParseMacroLine(BuildMacroLine(record)).Trigger);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    const TTrigger trigger = ReadTrigger(text);
    const TTriggerControls controls = SetTrigger(text);
    FuzzCheck(text.empty() == (trigger.Kind == TTriggerKind::None), "only an empty text is no trigger");
    FuzzCheck(KindOf(controls) == trigger.Kind, "the controls show the kind of trigger the record reads");
    FuzzCheck(controls.Subject == trigger.Subject, "the controls show the subject the record reads");
    FuzzCheck(trigger.Subject.find(kTriggerColon) == std::string::npos, "a subject has its colons back");

    const std::string written = GetTrigger(controls);
    FuzzCheck(written.find(':') == std::string::npos, "a trigger text stores its colons as the byte 0x87");
    FuzzCheck(SetTrigger(written) == controls, "the controls written read back the same");
    FuzzCheck(ReadTrigger(written) == trigger, "the controls written read as the same trigger");
    FuzzCheck(ReadThroughRecord(written) == trigger, "a trigger kept in a macro record reads back the same");
    return 0;
}
