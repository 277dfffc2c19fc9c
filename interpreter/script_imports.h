// The run's commands from the imports folder: loading them at the run's start, calling one for a line that names it, releasing them at the run's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TRunContext;

// An imported command's arguments, cut from the text after its ">".
struct TImportCall {
    std::vector<std::string> Pieces;  // as written, without their commas
    std::string ResultName;
};

// `count` pieces, each up to its next comma, and the result variable's name after them; none when
// a comma is missing or the name holds another comma.
std::optional<TImportCall> CutImportLine(std::string_view text, size_t count);

// The argument text LibFunc gets for an imported command: the module handle, the function, the
// result variable and the pieces, separated by commas.
std::string ImportLibFuncArgument(uintptr_t module, const std::string& function, const TImportCall& call);

// The runner's three steps (each does nothing when the host loads no libraries).
void LoadRunImports(TRunContext& ctx);
// A line whose text before its first ">" is the section of an import entry calls its function
// through LibFunc; declared buffers then take the useful part of what the function wrote.
void CallRunImport(TRunContext& ctx, const std::string& line);
void FreeRunImports(TRunContext& ctx);
