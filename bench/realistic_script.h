// A realistic script for the benchmarks of the script memo and the editor: commands, comments, one block comment, one VBScript block and labels, of any number of lines.
#pragma once

#include <string>
#include <vector>

namespace BenchScript {

// Collects script lines in one vector, to which each helper appends, and joins them into a text
// with CRLF between the lines. RealisticScript puts the block comment and the VBScript block
// first, adds numbered sections until the length is reached, appends a four-line ending and cuts
// the vector to the exact count. The VBScript block defines Pad0 to Pad7, and the sections call
// Pad1 through VBEval, so that function has to stay.
inline void AddVBScriptBlock(std::vector<std::string>& lines)
{
    lines.push_back("VBSTART");
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("Function Pad" + n + "(text, width)");
        lines.push_back("  ' pads the text to the width with blanks");
        lines.push_back("  Dim result");
        lines.push_back("  result = text & Space(width - Len(text))");
        lines.push_back("  If Len(result) > width Then result = Left(result, width)");
        lines.push_back("  Pad" + n + " = UCase(result) & \"|\"");
        lines.push_back("End Function");
    }
    lines.push_back("VBEND");
}

inline void AddBlockComment(std::vector<std::string>& lines)
{
    lines.push_back("/*");
    // The notes hold text that looks like commands, which a reader of the script has to pass over
    // until the closing mark.
    for (int i = 0; i < 30; ++i) lines.push_back("  Notes " + std::to_string(i) + ": Let>x=1 and Label>never are not read");
    lines.push_back("*/");
}

// Adds 20 lines; the number goes into both label names, so they stay unique however many sections
// follow.
inline void AddSection(std::vector<std::string>& lines, int number)
{
    const std::string n = std::to_string(number);
    lines.insert(lines.end(), {
                                  "// Section " + n + ": open the report and fill it",
                                  "Label>section_" + n,
                                  "Run Program>notepad.exe",
                                  "WaitWindowOpen>Untitled - Notepad",
                                  "SetFocus>Untitled - Notepad",
                                  "Let>count=0",
                                  "Repeat>loop_" + n,
                                  "  Add>count,1",
                                  "  Send>Line %count% of section " + n,
                                  "  Press Enter",
                                  "  Wait>0.1",
                                  "Until>count=10",
                                  "If>%count%=10",
                                  "  Message>Done with \"section " + n + "\"",
                                  "ENDIF",
                                  "GetClipBoard>text",
                                  "StringReplace>%text%,old,new,text",
                                  "VBEval>Pad1(\"%text%\",40),padded",
                                  "Press Tab * 3",
                                  "Gosub>report",
                              });
}

// A script of commands, comments, one block comment, one VBScript block and labels.
inline std::string RealisticScript(int lineCount)
{
    std::vector<std::string> lines{"// The report run", "Let>report_count=0"};
    AddBlockComment(lines);
    AddVBScriptBlock(lines);
    // The size is cast to int because lineCount - 4 can be negative for a short script; in an
    // unsigned comparison it would wrap to a huge limit.
    for (int number = 0; static_cast<int>(lines.size()) < lineCount - 4; ++number) AddSection(lines, number);
    lines.insert(lines.end(), {"SRT>report", "  Add>report_count,1", "END>report", "Exit"});
    // This only ever cuts, since the loop leaves at least lineCount - 4 lines and four more
    // follow. For 10,000 lines, the 92 opening lines and 496 sections make 10,012, the ending
    // 10,016, and 16 are cut.
    lines.resize(static_cast<size_t>(lineCount));
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    // Drops the last CRLF, which would otherwise count as one more, empty line in an editor. It
    // needs at least one line, so lineCount must be 1 or more.
    text.resize(text.size() - 2);
    return text;
}

} // namespace BenchScript

using BenchScript::RealisticScript;
