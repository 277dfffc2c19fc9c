// The DLL command family: LibLoad, LibFunc and LibFree, over the libraries the run's host loads for scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CommandDispatcher;
class TDllArguments;
struct TRunContext;

namespace library_commands {

// LibFunc's argument text cut up: the library (resolved), the function (resolved twice), the result
// variable's name and the pieces of the argument list (none when no comma follows the name).
struct TLibFuncParts {
    std::string Library;
    std::string Function;
    std::string ResultName;
    std::vector<std::string> Pieces;
};
TLibFuncParts CutLibFuncArgument(TRunContext& ctx, const std::string& argument);

// The arguments of the pieces, each resolved and passed as a number, a cell or a text buffer; none
// when a count or a buffer size is out of bounds (after the box that says so).
std::optional<TDllArguments> BuildDllArguments(TRunContext& ctx, const std::vector<std::string>& pieces);

// LLD: library, variable: a new reference to the library; the variable gets its handle (0 on failure).
void LibLoad(TRunContext& ctx, const std::string& argument, int32_t extra);
// LIB: library or handle, function, result variable[, arguments...]: the call; the result variable
// gets the 32-bit result and result_n what argument n holds afterwards, or "Unable to load DLL".
void LibFunc(TRunContext& ctx, const std::string& argument, int32_t extra);
// LFR: handle: releases a reference LibLoad took; any other handle frees nothing.
void LibFree(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds LLD, LIB and LFR.
void Bind(CommandDispatcher& dispatcher);

} // namespace library_commands
