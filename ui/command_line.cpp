// Command-line splitting: blanks separate, double quotes group and are dropped.
#include "ui/command_line.h"

namespace {

bool IsSeparatorBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Moves `position` over blanks and over empty quoted pairs ("") that stand between parts.
void SkipToNextPart(std::string_view text, size_t& position)
{
    for (;;) {
        while (position < text.size() && IsSeparatorBlank(text[position])) ++position;
        if (position + 1 < text.size() && text[position] == '"' && text[position + 1] == '"')
            position += 2;
        else
            return;
    }
}

std::string ReadPart(std::string_view text, size_t& position)
{
    std::string part;
    bool quoted = false;
    while (position < text.size() && (quoted || !IsSeparatorBlank(text[position]))) {
        const char c = text[position++];
        if (c == '"')
            quoted = !quoted;
        else
            part += c;
    }
    return part;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> parts;
    size_t position = 0;
    for (;;) {
        SkipToNextPart(commandLine, position);
        if (position >= commandLine.size()) return parts;
        parts.push_back(ReadPart(commandLine, position));
    }
}
