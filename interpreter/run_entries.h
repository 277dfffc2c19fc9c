// The two run entries (normal and debug) and the Macro> command that runs another script as a nested run.
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"

// A normal run: `debugMode` is copied into a cell of the run's own.
std::string RunMacro(InterpreterHost& host, TRunArguments arguments, int32_t debugMode);
// A debug run: arguments.DebugMode is the caller's cell, changed by both sides during the run.
std::string DebugMacro(InterpreterHost& host, TRunArguments& arguments);

// Macro> (code MAC), with its argument already resolved.
void MacroCommand(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds the interpreter's own dispatched commands (Let, Macro, OnEvent) in the dispatcher.
void BindCoreCommands(CommandDispatcher& dispatcher);
