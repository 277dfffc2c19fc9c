// Tests of pictures as script lines: the marker names of imported files, the lines Import Bitmap Data adds, and the designer finding the bytes again, in a file or in the script.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/picture_data_lines.h"
#include "interpreter/dialog_block.h"

namespace {

TEST(PictureDataLines, MarkerNamesOfFiles)
{
    // The folder part goes, up to the last slash, backslash or drive colon, and so does a .bmp
    // ending in any letter case, even a doubled one. Other endings stay. Letters become capitals,
    // blanks and commas become underscores, and _DATA is added.
    const struct {
        const char* File;
        const char* Marker;
    } cases[] = {
        {"my pic.bmp", "MY_PIC_DATA"},
        {"C:\\Pictures\\Logo.BMP", "LOGO_DATA"},
        {"C:logo.bmp", "LOGO_DATA"},
        {"folder/sub/Bild 1.Bmp", "BILD_1_DATA"},
        {"a,b.bmp", "A_B_DATA"},  // a comma would cut the picture field
        {"x.bmp.bmp", "X_DATA"},
        {"photo.jpg", "PHOTO.JPG_DATA"},
        {".bmp", "_DATA"},
    };
    for (const auto& c : cases) EXPECT_EQ(BitmapMarkerName(c.File), c.Marker) << c.File;
}

TEST(PictureDataLines, ImportedLinesAreFoundAgain)
{
    // The length is given because the bytes hold a zero, at which a plain literal would end.
    const std::string bytes("BM\x00\xff\x10", 5);
    // An empty line is put before the marker. A script whose last line has no break first gets one
    // to end that line, hence two breaks after "Let>A=1" and one in the other cases.
    const struct {
        std::string Script;
        std::string Added;
    } cases[] = {
        {"Let>A=1\r\n", "\r\nMY_PIC_DATA:\r\n424D00FF10\r\n"},
        {"Let>A=1", "\r\n\r\nMY_PIC_DATA:\r\n424D00FF10\r\n"},
        {"", "\r\nMY_PIC_DATA:\r\n424D00FF10\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        const std::string added = ImportedBitmapText(c.Script, "C:\\Pictures\\my pic.bmp", bytes);
        EXPECT_EQ(added, c.Added);
        // The marker is looked up in the joined text, as it would be after the import, so a marker
        // run onto the script's last line would not be found.
        const std::vector<std::string> lines = SplitItemsText(c.Script + added);
        EXPECT_EQ(ScriptPictureBytes(lines, "MY_PIC_DATA"), bytes);
    }
}

TEST(PictureDataLines, MarkersThatGiveNoPicture)
{
    // A marker counts only as a whole line from the first column in the same letter case, with its
    // data on the next line. One blank among the digits refuses the data, and empty data gives no
    // value rather than an empty picture.
    const struct {
        std::vector<std::string> Lines;
        const char* Why;
    } cases[] = {
        {{"Let>A=1"}, "no marker"},
        {{"Let>A=1", "PIC_DATA:"}, "no line after the marker"},
        {{"  PIC_DATA:", "424D"}, "an indented marker"},
        {{"pic_data:", "424D"}, "another letter case"},
        {{"PIC_DATA:", "42 4D"}, "no hexadecimal text"},
        {{"PIC_DATA:", ""}, "empty data"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptPictureBytes(c.Lines, "PIC_DATA"), std::nullopt) << c.Why;
    // 41 is the byte "A" and 42 is "B", so the result tells which marker was used.
    EXPECT_EQ(ScriptPictureBytes({"PIC_DATA:", "41", "PIC_DATA:", "42"}, "PIC_DATA"), "A") << "the first marker counts";
}

TEST(PictureDataLines, APictureTextNamesAFileFirstThenAMarker)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kolvex-picture-texts";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "pic.bmp").string();
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before they
    // are read below.
    std::ofstream(file, std::ios::binary) << std::string("BM\0file", 7);
    // A marker of the same text as the file's name: the file wins, as in the dialog's run.
    const std::vector<std::string> lines{"PIC_DATA:", "424D", file + ":", "41"};
    const struct {
        std::string Picture;
        const std::vector<std::string>* Lines;
        std::optional<std::string> Bytes;
    } cases[] = {
        {file, &lines, std::string("BM\0file", 7)},
        {"PIC_DATA", &lines, "BM"},
        {"PIC_DATA", nullptr, std::nullopt},
        {(folder / "missing.bmp").string(), &lines, std::nullopt},
        {folder.string(), &lines, std::nullopt},  // a folder is no file
        {"", &lines, std::nullopt},
    };
    // EXPECT lets the test go on after a mismatch, so the folder below is still removed.
    for (const auto& c : cases) EXPECT_EQ(DesignPictureBytes(c.Picture, c.Lines), c.Bytes) << c.Picture;
    std::filesystem::remove_all(folder);
}

} // namespace
