// A line of the macro table for a macro of a name, every other field at its default: what the kit's data folders hold.
#pragma once

#include <string>

#include "manager/library/macro_line.h"

// Every field empty but the name, the schedule enabled ("1"), the run state idle ("I") and quick launch on ("Y").
inline std::string DefaultMacroLine(const std::string& name)
{
    return BuildMacroLine({.Name = name, .QuickLaunch = "Y", .ScheduleEnabled = "1", .RunState = std::string(kRunIdle)});
}
