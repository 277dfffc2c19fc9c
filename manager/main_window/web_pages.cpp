// The web pages' addresses: the host, the paths and the referrer values percent-encoded.
#include "manager/main_window/web_pages.h"

#include <algorithm>

#include "manager/settings/program_version.h"

namespace {

// Joins a fixed host, a path with its query, and a referrer, which is percent-encoded on the way.
// Address encodes the referrer alone, so the path and query given to it must already be fit for an
// address. Bytes that IsUnreserved accepts pass unchanged, and a blank or "&" in a referrer cannot
// end the query value.
bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string WithoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string Address(std::string_view pathAndQuery, std::string_view referrer)
{
    return std::string(kWebPagesHost).append(pathAndQuery).append(PercentEncoded(referrer));
}

} // namespace

std::string PercentEncoded(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        if (IsUnreserved(c)) {
            encoded += c;
            continue;
        }
        // The cast keeps the table index in range: byte 0xE9 gives 14 and 9, so "%E9", where a
        // signed char would shift to a negative index.
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}

std::string SetupSourceName(std::string_view setupSource)
{
    const size_t separator = setupSource.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? setupSource : setupSource.substr(separator + 1);
    // From "setup.v2.exe" this leaves "setup"; without a dot, find gives npos and the whole name
    // stays.
    return std::string(name.substr(0, name.find('.')));
}

std::string CheckForUpdateAddress(std::string_view tx, std::string_view setupSource)
{
    const std::string query = "/vercheck.htm?mversion=" + ProgramVersionNumber() + "&ref=";
    return Address(query, std::string(tx) + "_" + SetupSourceName(setupSource));
}

std::string SupportForumsAddress(std::string_view tx) { return Address("/usergroup/?ref=", tx); }

std::string AboutLinkAddress(std::string_view tx, std::string_view setupSource)
{
    return Address("/?ref=", std::string(tx) + "_About_" + WithoutBlanks(ProgramVersionLine()) + "_" +
                                 SetupSourceName(setupSource));
}
