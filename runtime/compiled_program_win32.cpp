// Writing a compiled program: the image copied without any script it carries, the icon put in its resources, the script enciphered and carried after it.
#include "runtime/compiled_program.h"

#include <random>
#include <span>
#include <system_error>

#include <windows.h>

#include "interpreter/cipher.h"
#include "interpreter/file_access.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/temporary_file.h"
#include "ui/application.h"
#include "ui/module_path.h"

namespace {

constexpr size_t kKeyLength = 24;
// PutIcon numbers the images from here and the group resource names them by the same numbers, so
// both take this one constant.
constexpr uint16_t kFirstIconId = 1;
constexpr WORD kNeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

// A password of letters and digits, new for each program.
std::string NewKey()
{
    // There are 62 characters and the distribution includes its upper bound, hence size() - 1; an
    // index of 62 would lie past the end.
    constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 1);
    std::string key;
    for (size_t i = 0; i < kKeyLength; ++i) key.push_back(kCharacters[pick(source)]);
    return key;
}

// The script in the cipher's file form, under the runtime's key prefix and `key`.
std::string EncipheredScript(std::string script, const std::string& key)
{
    TDAVizov cipher;
    cipher.Key = ScriptFileKey(kScriptKeyPrefix, key);
    cipher.LoadKey();
    // The buffer is enciphered in place, so from here on `script` no longer holds the plain text.
    cipher.CryptBuffer(std::span<char>(script.data(), script.size()));
    return std::string(cipher.FileHeader()).append(script);
}

// The runtime's own image: its file without a script it may carry itself.
std::optional<std::string> RuntimeImage()
{
    std::optional<std::string> file = ReadAllBytes(ModuleFileName());
    if (!file) return std::nullopt;
    // A program that carries a script can compile too: the cut drops its payload and trailer, so
    // the new program holds just one.
    if (const std::optional<TCarrier> carrier = FindCarriedScript(*file)) file->resize(carrier->ImageSize);
    return file;
}

bool PutIcon(const std::string& program, const std::vector<TIconImage>& images)
{
    HANDLE update = ::BeginUpdateResourceA(program.c_str(), FALSE);
    if (!update) return false;
    bool stored = true;
    uint16_t id = kFirstIconId;
    for (const TIconImage& image : images) {
        std::string bytes = image.Bytes;
        stored = stored && ::UpdateResourceA(update, RT_ICON, MAKEINTRESOURCEA(id++), kNeutralLanguage, bytes.data(),
                                             static_cast<DWORD>(bytes.size()));
    }
    std::string group = IconGroupResource(images, kFirstIconId);
    stored = stored && ::UpdateResourceA(update, RT_GROUP_ICON, kMainIconName, kNeutralLanguage,
                                         group.data(), static_cast<DWORD>(group.size()));
    // The second argument says whether to discard, so a failure passes TRUE. The call stands
    // before `&& stored` because the update must be ended after a failure too.
    return ::EndUpdateResourceA(update, stored ? FALSE : TRUE) && stored;
}

bool AppendBytes(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "ab", error);
    if (!file) return false;
    const bool written = WriteToStream(file.get(), bytes);
    // The close comes first so that the file is closed after a failed write as well, and a failed
    // close counts as a failed write.
    return CloseFileStream(file) && written;
}

} // namespace

std::string WriteCompiledProgram(const TCompileRequest& request)
{
    const std::optional<std::string> image = RuntimeImage();
    if (!image) return "Unable to read the runtime's own file.";
    std::optional<std::string> script = ReadAllBytes(request.Script);
    if (!script) return "Unable to read the script file:\r\n" + request.Script;
    std::optional<std::vector<TIconImage>> icon;
    if (!request.Icon.empty()) {
        const std::optional<std::string> iconFile = ReadAllBytes(request.Icon);
        if (iconFile) icon = ReadIconFile(*iconFile);
        if (!icon) return "Unable to use the icon file:\r\n" + request.Icon;
    }
    // The scratch file lies in the output's own folder, so the rename at the end stays within it.
    TTemporaryFile scratch(FolderOfFile(request.Output), *image);
    const std::string cannotWrite = "Unable to write the program:\r\n" + request.Output;
    if (scratch.Path().empty()) return cannotWrite;
    // The icon goes in before the script: the update rewrites the executable, while the carried
    // script has to be its very last bytes to be found.
    if (icon && !PutIcon(scratch.Path(), *icon)) return "Unable to put the icon into the program:\r\n" + request.Icon;
    const std::string key = NewKey();
    const TCarriedScript carried{EncipheredScript(std::move(*script), key), request.Options, key};
    // With an empty image CarryScript yields just the payload and trailer. No image size is
    // stored, so the growth from the icon needs no correction.
    if (!AppendBytes(scratch.Path(), CarryScript({}, carried))) return cannotWrite;
    if (RenameReplacing(scratch.Path(), request.Output)) return cannotWrite;
    // Every earlier return leaves the scratch file temporary; it is kept only once it has become
    // the output.
    scratch.Keep();
    return {};
}
