// The e-mail commands' parts that need no network: the run log's text of a line with a password.
#include "commands/mail_commands.h"

#include <vector>

#include "commands/command_pattern.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace mail_commands {

std::string LoggedRetrieveLine(TRunContext& ctx, const std::string& line)
{
    constexpr size_t kPasswordPiece = 2;
    const size_t close = line.find('>');
    if (close == std::string::npos) return TrimLeft(ctx.Resolve(line));
    std::vector<std::string> pieces = CutResolvingRest(ctx, line.substr(close + 1), 4);
    if (!pieces[kPasswordPiece].empty()) pieces[kPasswordPiece] = "***";
    std::string logged = TrimLeft(ctx.Resolve(line.substr(0, close + 1)));
    for (size_t i = 0; i < pieces.size(); ++i) logged += (i ? "," : "") + pieces[i];
    return logged;
}

}  // namespace mail_commands
