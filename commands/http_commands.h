// The HTTP command family: a GET or a multipart POST whose answer goes into a variable or a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CommandDispatcher;
struct TRunContext;

namespace http_commands {

inline constexpr const char* kNoConnection = "404 Error connecting to host";
inline constexpr const char* kCannotSave = "Error. Cannot save to ";

// A URL with the credentials after "://" (user name, ":", password, "@") taken out of it.
struct TUrlCredentials {
    std::string Url;
    std::string User;
    std::string Password;
    bool Found = false;
};
TUrlCredentials TakeUrlCredentials(std::string_view url);

// The name=value pairs of a text joined by "&", each cut at its first "="; empty pairs are dropped.
struct TFormPair {
    std::string Name;
    std::string Value;
};
std::vector<TFormPair> SplitFormPairs(std::string_view text);

// The content type a posted file is sent with, chosen by its extension.
std::string ContentTypeOfFile(std::string_view path);

// The pieces of an HTTPRequest line: five, and up to four proxy pieces after them.
std::vector<std::string> CutRequestPieces(std::string_view argument);

// The run log's text of an HTTPRequest line: the password in the URL and the proxy password as "***".
std::string LoggedRequestLine(TRunContext& ctx, const std::string& line);

#ifdef _WIN32
// HTTPRequest>URL,output file,method,post data,result variable[,proxy server,proxy port[,proxy user,proxy password]]
void HTTPRequest(TRunContext& ctx, const std::string& argument, int32_t extra);
// Binds HTT (the routine on Windows only) and its log text.
void Bind(CommandDispatcher& dispatcher);
#endif

}  // namespace http_commands
