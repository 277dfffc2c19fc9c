// The e-mail command family: fetching a POP3 mailbox into message files, and sending a message with attachments by SMTP.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace mail_commands {

inline constexpr const char* kNoOutputFolder = "Err: Output Directory Does Not Exist";
inline constexpr const char* kUnableToConnect = "Unable to connect to server";

// The run log's text of a RetrievePOP3 line: the line resolved as usual, the password piece as "***".
std::string LoggedRetrieveLine(TRunContext& ctx, const std::string& line);

#ifdef _WIN32
// RetrievePOP3>server,user,password,output folder: each message of the mailbox (below POP3_MSGSIZELIMIT
// kilobytes when set) into MSGk.TXT of the folder, its attachments as MSGk_<name> and its text parts as
// MSGk_BODYj.TXT; POP3_DELETE "1" deletes the saved messages on the server. One session does it all, so
// the numbers listed hold to the end, and the deletes take effect when it ends with QUIT. POP3_MSGFILES
// lists the message files newest first, POP3_RESULT holds the server's last reply.
void RetrievePOP3(TRunContext& ctx, const std::string& argument, int32_t extra);
// SMTPSendMail>recipients,server,sender address,sender name,subject,body,attachments: SMTP_RESULT
// is "Unable to connect to server" or the code and text of the reply that ended the send.
void SMTPSendMail(TRunContext& ctx, const std::string& argument, int32_t extra);
// Binds RET and SMT (the routines on Windows only) and RET's log text.
void Bind(CommandDispatcher& dispatcher);
#endif

}  // namespace mail_commands
