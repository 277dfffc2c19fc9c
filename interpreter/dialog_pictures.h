// Pictures of script dialogs: an image's picture or a button's glyph from a file or from a marker line of the script.
#pragma once

#include <cstdint>
#include <string>

struct TRunContext;
class ScriptDialogControl;

enum class TDialogPictureLoad : uint8_t {
    Loaded,
    Missing,     // no file and no marker line of that name: the picture is left as it was
    BadMarker,   // marker data that cannot be decoded: the picture is left empty
    BadFile,     // a file that cannot be read or is no picture: the picture is left empty
};

// Gives `control` the picture named by `picture` (a resolved field): the bytes of the file of that
// name when one exists, else the line after the run's line that is exactly `picture` followed by ":"
// (only lines with a line after them), read as hexadecimal text. Shows nothing: what a picture that
// cannot be had means is the caller's to say.
TDialogPictureLoad LoadDialogPicture(TRunContext& ctx, ScriptDialogControl& control, const std::string& picture);
