// The HTTP command over libcurl: a GET or a multipart POST, the answer into a variable or a file.
#include "commands/http_commands.h"

#include <optional>
#include <stdexcept>

#include "commands/command_pattern.h"
#include "commands/transfer_pump.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/file_access.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "net/curl_transfer.h"

namespace http_commands {
namespace {

// Connecting never waits longer than this.
constexpr long kConnectMilliseconds = 15000;

// Lets TUniqueHandle own a form; freeing the form also frees its parts.
struct TCurlMimeTraits {
    using Handle = curl_mime*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::curl_mime_free(handle); }
};

// Filled by both callbacks below during one transfer.
struct TResponse {
    std::string Body;
    std::string Reason;  // the text after the code in the last status line
};

// libcurl may call this many times for one answer; returning fewer bytes than it was handed would
// abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<TResponse*>(target)->Body.append(data, size * count);
    return size * count;
}

// Runs once per header line. Each new status line replaces the reason, so after redirects the
// final answer's text remains. "HTTP/1.1 404 Not Found" leaves "Not Found"; a status line without
// a reason leaves an empty text.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* target)
{
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        const size_t code = line.find(' ');
        // Without the npos check, code + 1 would wrap to 0 and search from the start of the line.
        const size_t reason = code == std::string::npos ? code : line.find(' ', code + 1);
        std::string text = reason == std::string::npos ? std::string() : line.substr(reason + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        static_cast<TResponse*>(target)->Reason = text;
    }
    return size * count;
}

// A setting that reads back as its own name between percent signs counts as unset; an empty value
// counts as set.
std::optional<std::string> SettingIfSet(TRunContext& ctx, const std::string& name)
{
    std::string value = ReadSetting(ctx, name);
    if (value == "%" + name + "%") return std::nullopt;
    return value;
}

// The post data's fields and the files of HTTP_POSTFILES that exist, as parts of one form.
TUniqueHandle<TCurlMimeTraits> PostForm(TRunContext& ctx, TCurlEasy& easy, std::string postData)
{
    TUniqueHandle<TCurlMimeTraits> form(::curl_mime_init(easy.Get()));
    if (!form) throw std::runtime_error("Out of memory for a form of the network library.");
    // libcurl copies the names and values into the part, so the temporary pairs may go once the
    // loop ends.
    for (const TFormPair& field : SplitFormPairs(postData)) {
        curl_mimepart* part = ::curl_mime_addpart(form.Get());
        ::curl_mime_name(part, field.Name.c_str());
        ::curl_mime_data(part, field.Value.data(), field.Value.size());
    }
    if (const std::optional<std::string> files = SettingIfSet(ctx, "HTTP_POSTFILES")) {
        for (const TFormPair& file : SplitFormPairs(*files)) {
            // A missing file is skipped without an error, and the rest of the form is still sent.
            if (!FileExists(file.Value)) continue;
            curl_mimepart* part = ::curl_mime_addpart(form.Get());
            ::curl_mime_name(part, file.Name.c_str());
            ::curl_mime_filedata(part, file.Value.c_str());
            ::curl_mime_type(part, ContentTypeOfFile(file.Value).c_str());
        }
    }
    return form;
}

// Expects the nine padded pieces: 5 is the server, 6 the port, 7 the user and 8 the password.
// Without a server the other three are ignored.
void SetProxy(TCurlEasy& easy, const std::vector<std::string>& pieces)
{
    if (pieces[5].empty()) return;
    easy.Set(CURLOPT_PROXY, pieces[5].c_str());
    easy.Set(CURLOPT_PROXYPORT, static_cast<long>(StrToIntOrZero(pieces[6])));
    if (pieces[7].empty() && pieces[8].empty()) return;
    easy.Set(CURLOPT_PROXYUSERNAME, pieces[7].c_str());
    easy.Set(CURLOPT_PROXYPASSWORD, pieces[8].c_str());
}

}  // namespace

// Sets up one transfer, runs it through the run's transfer pump, then reports. The pieces are
// resolved before the URL is taken apart, since the whole URL may come from a variable.
void HTTPRequest(TRunContext& ctx, const std::string& argument, int32_t)
{
    std::vector<std::string> pieces = CutRequestPieces(argument);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i != 4) pieces[i] = ctx.Resolve(pieces[i]);
    const std::string& resultVariable = pieces[4];
    // An empty URL ends the command with the result variable untouched.
    if (pieces[0].empty()) return;

    TCurlEasy easy;
    const TUrlCredentials credentials = TakeUrlCredentials(pieces[0]);
    easy.Set(CURLOPT_URL, credentials.Url.c_str());
    if (credentials.Found) {
        easy.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        // The resolved text is a temporary that lives only for this statement; libcurl keeps its
        // own copy of string options.
        easy.Set(CURLOPT_USERNAME, ctx.Resolve(credentials.User).c_str());
        easy.Set(CURLOPT_PASSWORD, ctx.Resolve(credentials.Password).c_str());
    }
    SetProxy(easy, pieces);
    // Redirects are followed unless the setting is exactly "0".
    easy.Set(CURLOPT_FOLLOWLOCATION, ReadSetting(ctx, "HTTP_REDIRECTS") == "0" ? 0L : 1L);
    easy.Set(CURLOPT_CONNECTTIMEOUT_MS, kConnectMilliseconds);
    // The read time-out: an answer that stalls that long (no byte at all) ends the request.
    if (const int32_t seconds = NumericSetting(ctx, "HTTP_TIMEOUT"); seconds > 0) {
        easy.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        easy.Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(seconds));
    }
    // Both callbacks write here through a raw pointer, so it has to outlive the transfer.
    TResponse response;
    easy.Set(CURLOPT_WRITEFUNCTION, AppendBody);
    easy.Set(CURLOPT_WRITEDATA, &response);
    easy.Set(CURLOPT_HEADERFUNCTION, KeepStatusLine);
    easy.Set(CURLOPT_HEADERDATA, &response);
    // Declared outside the branch because libcurl does not copy the form; it must stay alive until
    // the transfer is over.
    TUniqueHandle<TCurlMimeTraits> form;
    // The comparison is exact: "get" or an empty method also sends a POST.
    if (pieces[2] != "GET") {
        form = PostForm(ctx, easy, pieces[3]);
        easy.Set(CURLOPT_MIMEPOST, form.Get());
    }
    const CURLcode code = PerformTransfer(easy, TransferPumpOf(ctx));
    // Stays 0 when no answer came, which selects the no-connection text below.
    long status = 0;
    ::curl_easy_getinfo(easy.Get(), CURLINFO_RESPONSE_CODE, &status);
    // An error answer (404 included) is a failed request: its code and text, never its page.
    if (code != CURLE_OK || status >= 400) {
        SetResult(ctx, resultVariable, status > 0 ? std::to_string(status) + " " + response.Reason : kNoConnection);
        return;
    }
    // With an output file named, the result variable is written only on failure. The body is held
    // in memory until here, so a failed request leaves an existing file as it was.
    if (pieces[1].empty()) return SetResult(ctx, resultVariable, response.Body);
    if (!WriteWholeFile(pieces[1], response.Body)) SetResult(ctx, resultVariable, kCannotSave + pieces[1]);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("HTT", HTTPRequest);
    // Bound under the same code, so the run log gets the masked line.
    dispatcher.BindLogText("HTT", LoggedRequestLine);
}

}  // namespace http_commands
