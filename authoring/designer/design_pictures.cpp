// TDesignPictures: picture texts decoded once from a file or the script copy's marker lines, failures remembered.
#include "authoring/designer/design_pictures.h"

#include <optional>
#include <utility>

#include "authoring/designer/picture_data_lines.h"

const TPictureData* TDesignPictures::Find(const std::string& picture, bool bitmapOnly)
{
    if (picture.empty()) return nullptr;
    auto [entry, added] = pictures_.try_emplace({picture, bitmapOnly});
    if (added) {
        const std::optional<std::string> bytes = DesignPictureBytes(picture, &scriptCopy_);
        if (bytes) entry->second = std::move(LoadPictureBytes(*bytes, bitmapOnly).Picture);
    }
    return entry->second.Kind == TPictureKind::None ? nullptr : &entry->second;
}
