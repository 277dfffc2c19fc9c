// TDesignPictures: the pictures the design form paints, each picture text of a button or an image decoded once from its file or its marker lines in the script copy, and one that cannot be had remembered as none.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/picture_files.h"

class TDesignPictures {
public:
    // `scriptCopy` is the tool window's copy of the editor's lines, which outlives this object.
    explicit TDesignPictures(const std::vector<std::string>& scriptCopy) : scriptCopy_(scriptCopy) {}

    // The picture that `picture` names, decoded as the dialog's run decodes it: only bitmap files for a
    // button's glyph (`bitmapOnly`), any picture for an image. Null when the text names no file and no
    // marker, or when the bytes are no picture: the caller paints a plain frame then.
    const TPictureData* Find(const std::string& picture, bool bitmapOnly);
    // Forgets every picture, so that they are read again: the script copy was replaced, or a new
    // design was loaded whose files may have changed.
    void Clear() { pictures_.clear(); }

private:
    const std::vector<std::string>& scriptCopy_;
    // An empty picture (TPictureKind::None) stands for one that could not be had.
    std::map<std::pair<std::string, bool>, TPictureData> pictures_;
};
