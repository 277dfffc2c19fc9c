// One line of the macro table: cutting it into its fields, the record of a line and the line of a record.
#include "manager/library/macro_line.h"

#include <algorithm>
#include <utility>

namespace {

// How a field is read and written.
struct TFieldRule {
    std::string TSchedFields::*Member;
    size_t Width;  // 0: any length
    bool Padded;   // one "0" in front of a value shorter than two characters
};

constexpr std::array<TFieldRule, kMacroFieldCount> kFieldRules = {{
    {&TSchedFields::Name, 0, false},
    {&TSchedFields::Days, 0, false},
    {&TSchedFields::Hour, 0, true},
    {&TSchedFields::Minute, 0, true},
    {&TSchedFields::Repeat, 0, false},
    {&TSchedFields::DayOfMonth, 0, false},
    {&TSchedFields::LogLevel, 1, false},
    {&TSchedFields::Purge, 1, false},
    {&TSchedFields::LogFile, 0, false},
    {&TSchedFields::EncryptionMode, 1, false},
    {&TSchedFields::Reserved, 0, false},
    {&TSchedFields::HotKey, 0, false},
    {&TSchedFields::RepeatUntilHour, 2, true},
    {&TSchedFields::RepeatUntilMinute, 2, true},
    {&TSchedFields::Recovery, 1, false},
    {&TSchedFields::LastRunDate, 0, false},
    {&TSchedFields::StartHour, 2, false},
    {&TSchedFields::StartMinute, 2, false},
    {&TSchedFields::ScheduleEnabled, 1, false},
    {&TSchedFields::Trigger, 0, false},
    {&TSchedFields::TriggerState, 0, false},
    {&TSchedFields::Group, 0, false},
    {&TSchedFields::RunState, 1, false},
    {&TSchedFields::QuickLaunch, 1, false},
    {&TSchedFields::LogonMode, 0, false},
    {&TSchedFields::LogonUser, 0, false},
    {&TSchedFields::LogonPassword, 0, false},
}};

constexpr size_t At(TMacroField field) { return static_cast<size_t>(field); }

// The unread part of a line.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view line) : rest_(line) {}

    // The text before the next `end`, the rest continuing after it; empty, the rest unchanged, when
    // there is no `end`.
    std::string_view Before(std::string_view end)
    {
        const size_t at = rest_.find(end);
        if (at == std::string_view::npos) return {};
        const std::string_view field = rest_.substr(0, at);
        rest_.remove_prefix(at + end.size());
        return field;
    }
    // The same for one separator character. Fields are a few bytes long: a plain scan beats a call
    // to the library's search, which the scheduler's tick would make some 270,000 times a second.
    std::string_view Before(char end)
    {
        size_t at = 0;
        while (at < rest_.size() && rest_[at] != end) ++at;
        if (at == rest_.size()) return {};
        const std::string_view field = rest_.substr(0, at);
        rest_.remove_prefix(at + 1);
        return field;
    }

    // Everything left; the rest then empty.
    std::string_view TakeRest() { return std::exchange(rest_, {}); }

    void Skip(size_t count) { rest_.remove_prefix(std::min(count, rest_.size())); }
    bool Holds(char c) const { return rest_.find(c) != std::string_view::npos; }

private:
    std::string_view rest_;
};

void CutRange(TLineCursor& cursor, TMacroLineFields& fields, TMacroField first, TMacroField last)
{
    for (size_t field = At(first); field <= At(last); ++field) fields[field] = cursor.Before(':');
}

std::string ReadField(const TFieldRule& rule, std::string_view text)
{
    if (rule.Width != 0 && text.size() > rule.Width) text = text.substr(0, rule.Width);
    if (rule.Padded && text.size() < 2) return "0" + std::string(text);
    return std::string(text);
}

bool WritesLogon(std::string_view mode) { return !mode.empty() && mode != "0" && mode != "6"; }

// Whether the field's value goes into the line (its separators always do).
bool IsWritten(const TSchedFields& record, size_t field)
{
    if (field == At(TMacroField::Reserved)) return false;
    if (field == At(TMacroField::LogonUser) || field == At(TMacroField::LogonPassword))
        return WritesLogon(record.LogonMode);
    return true;
}

void AppendField(std::string& line, const TSchedFields& record, size_t field)
{
    if (!IsWritten(record, field)) return;
    const TFieldRule& rule = kFieldRules[field];
    const std::string& value = record.*rule.Member;
    // A time of "0" (an empty field reads so, and the user may type it) is written as the "00" it
    // means: an empty field would mean the same to the parser but not to a look at the bare line.
    if (rule.Padded && value == "0") {
        line.append("00");
        return;
    }
    if (field != At(TMacroField::Trigger)) {
        line.append(value);
        return;
    }
    for (const char c : value) line.push_back(c == ':' ? kTriggerColon : c);
}

} // namespace

TMacroLineFields CutMacroLine(std::string_view line)
{
    TMacroLineFields fields;
    TLineCursor cursor(line);
    CutRange(cursor, fields, TMacroField::Name, TMacroField::Purge);
    cursor.Skip(1);  // the log file's opening quote
    fields[At(TMacroField::LogFile)] = cursor.Before("\":");
    CutRange(cursor, fields, TMacroField::EncryptionMode, TMacroField::RunState);
    fields[At(TMacroField::QuickLaunch)] = cursor.Holds(':') ? cursor.Before(':') : cursor.TakeRest();
    CutRange(cursor, fields, TMacroField::LogonMode, TMacroField::LogonUser);
    fields[At(TMacroField::LogonPassword)] = cursor.TakeRest();
    return fields;
}

std::string_view MacroLineName(std::string_view line)
{
    const size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

TSchedFields ParseMacroLine(std::string_view line)
{
    const TMacroLineFields fields = CutMacroLine(line);
    TSchedFields record;
    for (size_t field = 0; field < kMacroFieldCount; ++field)
        record.*kFieldRules[field].Member = ReadField(kFieldRules[field], fields[field]);
    std::replace(record.Trigger.begin(), record.Trigger.end(), kTriggerColon, ':');
    return record;
}

std::string BuildMacroLine(const TSchedFields& record)
{
    std::string line;
    line.reserve(128 + record.Name.size() + record.LogFile.size() + record.Trigger.size() + record.Group.size());
    for (size_t field = 0; field < kMacroFieldCount; ++field) {
        if (field != 0) line.push_back(':');
        const bool quoted = field == At(TMacroField::LogFile);
        if (quoted) line.push_back('"');
        AppendField(line, record, field);
        if (quoted) line.push_back('"');
    }
    return line;
}

size_t MacroFieldWidth(TMacroField field) { return kFieldRules[At(field)].Width; }

bool IsRunningState(std::string_view runState)
{
    return !runState.empty() && runState != kRunIdle && runState != kRunFinished;
}
