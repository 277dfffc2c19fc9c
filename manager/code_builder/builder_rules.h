// The code builder's rules that need no window: the parameter text split for its rows, the choices of each input kind, the script text built from the rows, the line taken apart for editing and put back with its indentation, and where the builder's window goes (no Windows header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "manager/command_defs/command_definitions.h"

// Splits a parameter text at the commas outside braces into at most `maxCount` parts (the last takes
// the rest); an empty text gives one empty part.
std::vector<std::string> Explode(std::string_view text, int32_t maxCount);

// The texts a drop-down input offers for an input kind (none for Text and File; Window is filled from
// the desktop).
std::vector<std::string> InputChoices(TInputKind kind);

// One option row as the user left it.
struct TOptionRowState {
    TOptionDefinition Definition;
    bool Ticked = false;
    int32_t Selected = 0;  // a list option's chosen entry, from 0
    std::string Text;      // a text option's text
};

// The builder's result: a "Let>" line (ended by CR LF) for each ticked option in row order (a list
// entry whose value is "-1" or absent writes none), then the command with its parameters: after " " for
// Press and Release, else ">"; joined by "=" for Let; for a command beginning with "if" an empty text
// adds nothing; for every other command each text is followed by "," even when empty; the last
// separator taken off. `takesParameters` is false when the command has none (its name alone).
std::string CodeBuilderResult(std::string_view command, bool takesParameters, const std::vector<std::string>& parameters,
                              const std::vector<TOptionRowState>& options);

// The parameter texts without the empty ones at the end whose parameters are optional (Mandatory 0):
// an optional last field left empty is left out of the line rather than written as an empty field
// ("Show>Dialog1" stays modeless instead of becoming "Show>Dialog1," with an unnamed result).
std::vector<std::string> WithoutEmptyOptionalTail(std::vector<std::string> texts,
                                                  const std::vector<TParameterDefinition>& parameters);

// An existing script line taken apart for the builder.
struct TLineForBuilder {
    std::string Command;      // the trimmed text before the first ">" upper-cased, or the trimmed line
    std::string Parameters;   // the untrimmed text after the first ">" (Let's first "=" made ","); empty without ">"
    std::string Indentation;  // the line's blanks before the command word (whatever the word's letter case)
};
TLineForBuilder LineForBuilder(std::string_view line);

// The builder's top-left: at (left, top), moved so that the whole window lies inside the work area:
// where it would pass the right or bottom edge it ends 20 pixels inside that edge; it never starts
// before the left or top edge (when it is larger than the area, its top-left corner is the area's).
struct TBuilderArea {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TBuilderPoint {
    int32_t X = 0, Y = 0;
};
TBuilderPoint PlaceCodeBuilder(int32_t left, int32_t top, int32_t width, int32_t height, const TBuilderArea& workArea);

// The command section named by the builder's title line ("Send: Sends keystrokes" gives "Send").
std::string SectionOfTitle(std::string_view title);
