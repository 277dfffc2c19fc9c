// The ini file commands: EditIniFile writes one value of an existing ini file, ReadIniFile reads one.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace ini_file_commands {

// EditIniFile>file,section,key,value: writes the value (the rest, commas included) under the section
// and key, both created when missing; the file itself must exist.
void EditIniFile(TRunContext& ctx, const std::string& argument, int32_t extra);
// ReadIniFile>file,section,key,result variable: the value, empty when the section or key is missing.
void ReadIniFile(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds EDI and REA.
void Bind(CommandDispatcher& dispatcher);

} // namespace ini_file_commands
