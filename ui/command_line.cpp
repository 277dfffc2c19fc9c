// Process command lines: splitting into parameters as ParamStr does, and quoting arguments for a child process.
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

// One argument quoted so that the C runtime of a child process reads it back unchanged.
std::string QuotedArgument(const std::string& argument)
{
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}
