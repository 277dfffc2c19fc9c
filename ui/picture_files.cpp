// Pictures from a file's bytes.
#include "ui/picture_files.h"

TPictureLoad LoadPictureBytes(std::string_view, bool) { return {{}, "pictures cannot be read yet"}; }

void DrawPicture(HDC, const TPictureData&, int, int) {}
