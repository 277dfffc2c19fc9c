// The text file commands: WriteLn appends a line, ReadLn reads one line, ReadFile reads a whole file.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace text_file_commands {

// Result texts of the reading commands.
inline constexpr const char* kNoFileResult = "##NOFILE##";
inline constexpr const char* kEndOfFileResult = "##EOF##";
inline constexpr const char* kOpenErrorPrefix = "##ERR## - Code : ";

// WriteLn>file,result variable,text: appends the text and CR LF (none while WLN_NOCRLF is "1");
// the result is "0", or the system's error number when the file cannot be opened.
void WriteLn(TRunContext& ctx, const std::string& argument, int32_t extra);
// ReadLn>file,line number,result variable: line n (from 1) without its line end, or a result text.
void ReadLn(TRunContext& ctx, const std::string& argument, int32_t extra);
// ReadFile>file,result variable: every byte of the file, or "##NOFILE##".
void ReadFile(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds WLN, RLN and RFL.
void Bind(CommandDispatcher& dispatcher);

} // namespace text_file_commands
