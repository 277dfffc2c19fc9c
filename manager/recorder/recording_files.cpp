// The recording's raw files written at the stop, and their conversion into the macro's script, with the raw files deleted on every way out.
#include "manager/recorder/recording_files.h"

#include <utility>

#include "manager/library/folder_paths.h"
#include "manager/recorder/recording_conversion.h"

namespace {

// Stores a finished recording as two raw files and later turns them into the macro's script.
// Reading back, the raw bytes become records and window lines, these become script lines, and the
// lines become one text that replaces the script. Writing and conversion must be given the same
// paths, since the files are the only link between them. Failures come back as an outcome with a
// message, and a default outcome from the writing means success.
TFileOutcome Failure(std::string_view doing, const std::string& path, std::error_code error)
{
    return {error, "The recording could not be " + std::string(doing) + " \"" + path + "\": " + error.message() + "."};
}

std::string ScriptText(const std::vector<std::string>& lines)
{
    std::string text;
    // The last line gets its line end too, so "CapsOn" alone gives "CapsOn\r\n" and no lines give
    // an empty text.
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

// The two raw files read back; false (with `outcome` set) when either cannot be read or is missing.
bool ReadRawFiles(const TRecordingPaths& paths, TSaveFileSystem& files, TConversionInput& input, TFileOutcome& outcome)
{
    std::error_code error;
    const std::optional<std::string> events = files.ReadWhole(paths.Events, error);
    if (!events) {
        // A read can yield nothing without setting an error; that counts as a missing file, so the
        // message still has a reason.
        outcome = Failure("read from", paths.Events, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    const std::optional<std::string> windows = files.ReadWhole(paths.WindowList, error);
    if (!windows) {
        outcome = Failure("read from", paths.WindowList,
                          error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    // The input is filled only after both reads succeeded, so a failure leaves its records and
    // window list untouched.
    input.Records = ReadEventFileBytes(*events);
    input.WindowList = ReadWindowListText(*windows);
    return true;
}

std::vector<std::string> ScriptLines(const TConversionInput& input, const TConversionRequest& request,
                                     const std::string& scriptPath, const TRecordingKeyboard& keyboard)
{
    std::vector<std::string> lines = ConvertRecords(input, keyboard);
    // Unrefined lines go out without the header, which only the refining adds.
    if (!request.Options.Refine) return lines;
    TRefineOptions refine;
    refine.MouseSensitivity = request.Options.MouseSensitivity;
    refine.ScriptPath = scriptPath;
    refine.RecordedAt = request.Now;
    refine.App = request.App;
    refine.RecordWindows = request.Options.RecordWindows;
    refine.OnPass = request.OnPass;
    return RefineRecording(std::move(lines), refine, keyboard);
}

} // namespace

TRecordingPaths RecordingPathsIn(const std::string& folder, const std::string& macroName)
{
    // The order must match the fields of TRecordingPaths: all three are strings, so a swap would
    // compile and the conversion could delete the script.
    return {FileInFolder(folder, macroName + kEventFileExtension), FileInFolder(folder, macroName + kWindowListExtension),
            FileInFolder(folder, macroName + kScriptFileExtension)};
}

TFileOutcome WriteRawRecording(const TRecordingPaths& paths, const std::vector<TRecordedEvent>& records,
                               const std::vector<std::string>& windowLines, TSaveFileSystem& files)
{
    if (const std::error_code error = files.WriteToDisk(paths.WindowList, WindowListText(windowLines))) {
        files.Remove(paths.WindowList);
        return Failure("written to", paths.WindowList, error);
    }
    if (const std::error_code error = files.WriteToDisk(paths.Events, EventFileBytes(records))) {
        // A window list without its events cannot be converted, so the list already written goes
        // as well.
        files.Remove(paths.Events);
        files.Remove(paths.WindowList);
        return Failure("written to", paths.Events, error);
    }
    return {};
}

TFileOutcome ConvertRecording(const TRecordingPaths& paths, const TConversionRequest& request,
                              const TRecordingKeyboard& keyboard, TSaveFileSystem& files)
{
    // Each key the user pressed is in the raw files, passwords too: they go on every way out, an
    // exception's included.
    struct TRawFilesRemoval {
        // References, not copies: both objects must outlive the conversion's scope.
        const TRecordingPaths& Paths;
        TSaveFileSystem& Files;
        ~TRawFilesRemoval()
        {
            // This runs after the return value is built, so the raw files outlast the script's
            // replacement; if that fails they still go, and the conversion cannot be repeated.
            Files.Remove(Paths.Events);
            Files.Remove(Paths.WindowList);
        }
    } removal{paths, files};
    TConversionInput input;
    input.CapsState = request.CapsState;
    input.RecordWindows = request.Options.RecordWindows;
    input.Speed = request.Options.Speed;
    TFileOutcome outcome;
    if (!ReadRawFiles(paths, files, input, outcome)) return outcome;
    // The whole text is built before the script is touched, so an exception in the conversion
    // leaves an existing script as it was.
    const std::string text = ScriptText(ScriptLines(input, request, paths.Script, keyboard));
    return ReplaceFileWhole(paths.Script, text, files);
}
