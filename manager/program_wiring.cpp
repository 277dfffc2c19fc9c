// The program's wiring: the application first, then the host form, then every command family bound.
#include "manager/program_wiring.h"

#include <utility>

#include "commands/command_families.h"

namespace {

constexpr const char* kApplicationTitle = "Kolvex";

} // namespace

TKolvexProgram::TKolvexProgram(std::string commandLine)
    : application_(kApplicationTitle, std::move(commandLine)), hostForm_(application_)
{
    BindCommandFamilies(hostForm_.Dispatcher());
}
