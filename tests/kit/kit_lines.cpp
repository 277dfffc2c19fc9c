// The box line, the choice of an answer and the reply's result, shared by runscript, kolvexctl and the program harness.
#include "tests/kit/kit_lines.h"

#include <algorithm>
#include <string_view>

namespace {

bool Offers(const std::vector<std::string>& buttons, const std::string& button)
{
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string joined;
    // The separator goes in front of a part only once something has been joined, so no parts give
    // an empty string and the last part has nothing after it.
    for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

} // namespace

std::string OneLine(const std::string& text)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and the LF after it writes the mark, so the pair
        // counts as one break. A CR at the very end fails the bounds check and is marked below.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\r' || text[i] == '\n')
            line += "\\n";
        else
            line += text[i];
    }
    return line;
}

std::string BoxLine(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons)
{
    return caption + " | " + OneLine(text) + " | " + Joined(buttons, ",");
}

TBoxAnswer ChooseAnswer(const std::vector<std::string>& buttons, std::deque<std::string>& answers)
{
    TBoxAnswer answer;
    if (!answers.empty()) {
        std::string given = std::move(answers.front());
        // Removed before the check, so an answer the box lacks is not tried again on the next box.
        answers.pop_front();
        if (Offers(buttons, given)) {
            answer.Button = std::move(given);
            return answer;
        }
        answer.NotOffered = std::move(given);
    }
    if (Offers(buttons, "OK"))
        answer.Button = "OK";
    else if (!buttons.empty())
        answer.Button = buttons.front();
    return answer;
}

std::string ReplyResult(const std::string& replyText)
{
    constexpr std::string_view kEnd = "  ";
    // Text shorter than two characters fails this test, so the subtraction below cannot wrap.
    if (!std::string_view(replyText).ends_with(kEnd)) return replyText;
    return replyText.substr(0, replyText.size() - kEnd.size());
}

std::string WithCrLf(const std::string& lines)
{
    std::string text;
    for (char c : lines) {
        // The character before is not looked at: "a\r\n" would become "a\r\r\n", so the input must
        // use bare LF.
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}
