// The debugger's services over the host form, the desktop and the settings store, and its debug runs with the excluded windows and an enciphered copy's password.
#pragma once

#include <cstdint>
#include <string_view>

#include "interpreter/run_context.h"
#include "manager/properties/macro_debugger.h"

class TfrmDrellan;
class TRunHost;
class TSettingsStore;

// Every service but RunDebug (the dialog gives its runs the password it holds; see RunDebugMacro).
TDebuggerServices HostDebuggerServices(TfrmDrellan& host, TSettingsStore& settings);

// A debug run of `arguments` until it ends: the host form's window searches pass over the two windows,
// and an enciphered copy is read with `password`, set through `passwords` for this run only and
// cleared (wiped) after it however it ends; a plain copy leaves the password held as it is.
void RunDebugMacro(TfrmDrellan& host, TRunHost& passwords, TRunArguments& arguments, intptr_t excluded1,
                   intptr_t excluded2, std::string_view password);
