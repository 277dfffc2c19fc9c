// Pictures from a file's bytes: bitmaps, JPEG, icons and metafiles decoded into something a control draws, with a clear error for data that is not a picture; and bitmap pictures of pixels in memory.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "ui/handles.h"

struct TBitmapImage;

struct TEnhMetafileTraits {
    using Handle = HENHMETAFILE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DeleteEnhMetaFile(handle); }
};
using TEnhMetafile = TUniqueHandle<TEnhMetafileTraits>;

enum class TPictureKind { None, Bitmap, Icon, Metafile };

// One decoded picture; None is the empty picture.
struct TPictureData {
    TPictureKind Kind = TPictureKind::None;
    TBitmapHandle Bitmap;      // a 32-bit DIB section, for bitmaps and JPEG
    TIconHandle Icon;
    TEnhMetafile Metafile;
    int Width = 0;             // the picture's own size in pixels
    int Height = 0;
};

struct TPictureLoad {
    TPictureData Picture;
    std::string Error;  // empty when the data was decoded
};

// Decodes a picture file's bytes, recognised by their content: bitmap, JPEG, icon, enhanced or placeable
// metafile. `bitmapOnly`: only bitmap files are taken (button glyphs).
TPictureLoad LoadPictureBytes(std::string_view bytes, bool bitmapOnly);

// A bitmap picture (a 32-bit DIB section) of the image's pixels; an error when the system makes none.
TPictureLoad PictureOfImage(const TBitmapImage& image);

// Draws `picture` at its own size with its top-left corner at `x`, `y`.
void DrawPicture(HDC dc, const TPictureData& picture, int x, int y);
