// The texts of the kit: a box as one line "caption | text | buttons", the button a run's answers choose, a reply's result.
#pragma once

#include <deque>
#include <string>
#include <vector>

// Line breaks (CR LF, CR or LF) written as the two characters "\n", so that one box is one line.
std::string OneLine(const std::string& text);

// Lines separated by LF as a script file stores them: every LF preceded by a CR.
std::string WithCrLf(const std::string& lines);

// "caption | text | buttons": the text on one line, the buttons joined by ",".
std::string BoxLine(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons);

struct TBoxAnswer {
    std::string Button;      // empty when the box offers none
    std::string NotOffered;  // the given answer the box did not offer (it was used up all the same)
};

// The next of `answers` (taken from the front) when the box offers it; otherwise OK when offered,
// else the first button.
TBoxAnswer ChooseAnswer(const std::vector<std::string>& buttons, std::deque<std::string>& answers);

// The result of a reply: its text without the two blanks that end it.
std::string ReplyResult(const std::string& replyText);
