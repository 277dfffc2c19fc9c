// Database commands: DBConnect, DBQuery, DBExec, DBClose, over the run's connection list.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace database_commands {

void Bind(CommandDispatcher& dispatcher);

void DBConnect(TRunContext& ctx, const std::string& argument, int32_t extra);
// DBQuery and DBExec never raise: a failure leaves the rows read so far (or 0 rows affected) and its
// reason in kErrorVariable, without a box.
void DBQuery(TRunContext& ctx, const std::string& argument, int32_t extra);
void DBExec(TRunContext& ctx, const std::string& argument, int32_t extra);
void DBClose(TRunContext& ctx, const std::string& argument, int32_t extra);

// The variable that holds the database's reason after a failed DBConnect, DBQuery, DBExec or
// DBClose, and is emptied by one that succeeds.
inline constexpr const char* kErrorVariable = "DB_ERROR";

// A DBConnect line as the run log shows it: resolved, the connection string's passwords masked.
std::string LoggedConnectLine(TRunContext& ctx, const std::string& line);

}  // namespace database_commands
