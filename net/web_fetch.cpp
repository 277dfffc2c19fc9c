// FetchUrl over WinINet: the address's scheme checked, the URL opened without cache or dialogs, the status read, the body read up to the cap.
#include "net/web_fetch.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "net/internet_handle.h"

namespace {

constexpr const char* kAgent = "Kolvex";
constexpr DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
constexpr DWORD kReadChunk = 16 * 1024;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsWebAddress(std::string_view address)
{
    return StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "https://");
}

// The system's message for `error` (WinINet's own codes from its message table), without the line end.
std::string SystemMessage(DWORD error)
{
    const bool internetError = error >= INTERNET_ERROR_BASE && error <= INTERNET_ERROR_LAST;
    const DWORD source = internetError ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
    char text[512];
    DWORD length = ::FormatMessageA(source | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    internetError ? ::GetModuleHandleA("wininet.dll") : nullptr, error, 0, text,
                                    sizeof(text), nullptr);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
    if (length == 0) return "system error " + std::to_string(error);
    return std::string(text, length);
}

TWebFetch Failure(std::string error, std::string serverResponse = {})
{
    TWebFetch result;
    result.Error = std::move(error);
    result.ServerResponse = std::move(serverResponse);
    return result;
}

// The status line and the headers, each line ending in CR LF, an empty line last.
std::string RawHeaders(HINTERNET request)
{
    std::string headers(1024, '\0');
    for (;;) {
        DWORD size = static_cast<DWORD>(headers.size());
        if (::HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &size, nullptr)) {
            headers.resize(size);
            return headers;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
        headers.resize(size);
    }
}

DWORD StatusCode(HINTERNET request)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
    return status;
}

struct TBody {
    std::string Bytes;
    DWORD Error = ERROR_SUCCESS;  // why reading stopped before the end
};

// The body up to its end, or up to the first chunk that takes it beyond `limit`.
TBody ReadBody(HINTERNET request, size_t limit)
{
    TBody body;
    char chunk[kReadChunk];
    while (body.Bytes.size() <= limit) {
        DWORD read = 0;
        if (!::InternetReadFile(request, chunk, sizeof(chunk), &read)) {
            body.Error = ::GetLastError();
            return body;
        }
        if (read == 0) return body;
        body.Bytes.append(chunk, read);
    }
    return body;
}

} // namespace

TWebFetch FetchUrl(const std::string& address, size_t maxBytes)
{
    if (!IsWebAddress(address)) return Failure("not an http or https address");
    const TInternetHandle session(::InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return Failure(SystemMessage(::GetLastError()));
    const TInternetHandle request(::InternetOpenUrlA(session.Get(), address.c_str(), nullptr, 0, kOpenFlags, 0));
    if (!request) return Failure(SystemMessage(::GetLastError()));

    const std::string headers = RawHeaders(request.Get());
    const DWORD status = StatusCode(request.Get());
    TBody body = ReadBody(request.Get(), maxBytes);
    if (status != HTTP_STATUS_OK) return Failure("HTTP " + std::to_string(status), headers + body.Bytes);
    if (body.Error != ERROR_SUCCESS) return Failure(SystemMessage(body.Error), headers + body.Bytes);
    if (body.Bytes.size() > maxBytes) return Failure("too large", headers + body.Bytes);

    TWebFetch result;
    result.Ok = true;
    result.Content = std::move(body.Bytes);
    return result;
}
