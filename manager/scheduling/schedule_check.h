// The check of a macro table's time fields when it loads: each record whose times are no numbers, with the message to show once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"

// The first time of the record that is no number, as its hour and minute texts joined ("1x30"): the
// next run time; the repeat-until time unless it is "nn" (repeat continuously); the start time of a
// repeating record. None when every time the scheduler reads is a number.
std::optional<std::string> BadTimeText(const TSchedFields& record);

// A record the scheduler never runs because of a bad time, and what the user is told.
struct TBadTimeRecord {
    std::string Name;
    std::string Message;  // the text, a blank and "is not a valid time value."
};
// Every record of the table with a bad time, in table order, one entry each.
std::vector<TBadTimeRecord> ListBadTimeRecords(const TMacroTable& table);
