// Pictures as script lines: the marker and hexadecimal lines that Import Bitmap Data adds to a script, and the designer's look-up of a picture text in a file or in its copy of the script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The marker name of a picture file: its name without the folder, upper-cased, every blank and comma
// made "_" (a comma would cut the picture field of a Button or Image line), every ".BMP" removed, and
// "_DATA" after it: "my pic.bmp" gives "MY_PIC_DATA".
std::string BitmapMarkerName(std::string_view fileName);

// What Import Bitmap Data appends to the script `scriptText`: an empty line, the marker name and ":",
// and the picture's bytes as hexadecimal text (two digits a byte), each line ending with CR LF; a line
// break first when the script does not end with one.
std::string ImportedBitmapText(std::string_view scriptText, std::string_view fileName, std::string_view bytes);

// The bytes of the picture named `picture` in the script's lines: the line after the first line that is
// exactly `picture` and ":" (one that has a line after it), read as hexadecimal text; none when there is
// no such line or its data cannot be read.
std::optional<std::string> ScriptPictureBytes(const std::vector<std::string>& scriptLines, std::string_view picture);

// The bytes of the picture a button's or image's picture text names: the file of that name when it can
// be read, else its marker data in the script's lines (ScriptPictureBytes; none without `scriptLines`).
std::optional<std::string> DesignPictureBytes(const std::string& picture, const std::vector<std::string>* scriptLines);
