// Pictures of script dialogs from a file or from the hexadecimal line after a marker line of the run.
#include "interpreter/dialog_pictures.h"

#include <optional>
#include <system_error>

#include "interpreter/file_access.h"
#include "interpreter/run_context.h"
#include "interpreter/script_dialogs.h"
#include "interpreter/text_encodings.h"

namespace {

// What a picture name gives: where it was found, and the bytes, or none for a file or marker data
// that cannot be read.
struct TPictureSource {
    TDialogPictureLoad Unreadable = TDialogPictureLoad::Missing;  // the outcome when no picture comes of it
    std::optional<std::string> Bytes;
};

std::optional<std::string> FileBytes(const std::string& path)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "rb", error);
    if (!file) return std::nullopt;
    return ReadWholeStream(file.get());
}

TPictureSource MarkerData(const TRunContext& ctx, const std::string& picture)
{
    const std::string marker = picture + ":";
    for (size_t index = 0; index + 1 < ctx.Lines.size(); ++index)
        if (ctx.Lines[index] == marker) return {TDialogPictureLoad::BadMarker, HexToStream(ctx.Lines[index + 1])};
    return {};
}

TPictureSource FindPicture(const TRunContext& ctx, const std::string& picture)
{
    if (NamesAPath(picture) && FileExists(picture)) return {TDialogPictureLoad::BadFile, FileBytes(picture)};
    return MarkerData(ctx, picture);
}

} // namespace

TDialogPictureLoad LoadDialogPicture(TRunContext& ctx, ScriptDialogControl& control, const std::string& picture)
{
    const TPictureSource source = FindPicture(ctx, picture);
    if (source.Unreadable == TDialogPictureLoad::Missing) return TDialogPictureLoad::Missing;
    // Data that cannot be read still goes to the control, as nothing, so that its picture is empty.
    if (control.SetPicture(source.Bytes.value_or(std::string()))) return TDialogPictureLoad::Loaded;
    return source.Unreadable;
}
