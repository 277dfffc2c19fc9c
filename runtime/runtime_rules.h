// The runtime's rules: its command lines, the options a compiled program runs with, the script it carries after its image, and icon files cut into resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- The compile request: `<runtime> -COMPILE "script" "output" -HIDE -NOSYSTRAY -OPTS:<options> -ICON:<icon>`.
struct TCompileRequest {
    std::string Script;
    std::string Output;
    std::string Options;  // as typed, up to the last " -ICON:"
    std::string Icon;     // trimmed; empty for none
};

// The text of a command line after the program's name (quoted or not), leading blanks removed.
std::string_view ArgumentsOf(std::string_view commandLine);
// The request in the arguments of a command line; none when they do not begin with "-COMPILE" (letter
// case ignored) followed by two paths (each in double quotes, or without blanks).
std::optional<TCompileRequest> ReadCompileRequest(std::string_view arguments);

// ---- How a compiled program runs: under its own command line followed by the options text it
// carries, so that the host's switches ("/HIDE", "/NOSYSTRAY", "/LOGFILE=") and the script's
// "/name=value" parameters read both; its own parameters come first, so they win over carried ones.
std::string RunCommandLine(std::string_view ownCommandLine, std::string_view carriedOptions);
// ---- What a compiled program carries after the runtime's image.
struct TCarriedScript {
    std::string Script;   // the script in the cipher's file form
    std::string Options;  // the options text
    std::string Key;      // the password the script is enciphered with
};

// The image followed by the carried script and a trailer that finds it again.
std::string CarryScript(std::string_view image, const TCarriedScript& carried);

struct TCarrier {
    size_t ImageSize = 0;  // the bytes of the runtime's own image, before what it carries
    TCarriedScript Carried;
};
// The script carried at the end of a program's file; none for a runtime that carries none (or a
// trailer that does not fit the file).
std::optional<TCarrier> FindCarriedScript(std::string_view file);

// ---- An icon file (".ico") cut into the images and the group that a program's resources hold.
struct TIconImage {
    uint8_t Width = 0;
    uint8_t Height = 0;
    uint8_t ColorCount = 0;
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    std::string Bytes;
};

// The images of an icon file; none when the bytes are not one.
std::optional<std::vector<TIconImage>> ReadIconFile(std::string_view bytes);
// The group resource naming the images, which are stored as icon resources numbered from `firstId`.
std::string IconGroupResource(const std::vector<TIconImage>& images, uint16_t firstId);
