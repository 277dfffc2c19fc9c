// The rules of local file names made from what a server sent.
#include "net/local_file_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// The names the system keeps for devices in every folder, whatever extension follows them.
bool IsDeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    if (stem.size() != 4 || (!stem.starts_with("COM") && !stem.starts_with("LPT"))) return false;
    // Windows takes the superscript digits of code page 1252 for port numbers as well.
    return (stem[3] >= '1' && stem[3] <= '9') || std::string_view("\xB9\xB2\xB3").find(stem[3]) != std::string_view::npos;
}

bool HasReservedCharacter(std::string_view name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == '\x7F' || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
    });
}

}  // namespace

bool IsSafeLocalFileName(std::string_view name)
{
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    return !HasReservedCharacter(name) && !IsDeviceName(name);
}
