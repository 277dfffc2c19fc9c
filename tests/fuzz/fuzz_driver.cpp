// Bounded random-input driver: random and mutated texts through the evaluator, the text decoders, value resolution, the macro table's line parser, the group tree file, the designer's dialog blocks and the bitmap file reader.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/dialog_design.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/text_encodings.h"
#include "interpreter/value_resolution.h"
#include "interpreter/variable_table.h"
#include "manager/groups_dat.h"
#include "manager/macro_line.h"
#include "manager/macro_table.h"
#include "tests/ui/bitmap_maker.h"
#include "ui/bitmap_file.h"

namespace {

// Generates texts from a seed and feeds them to parsers, decoders and writers until a time limit
// passes. InputMaker draws the inputs, and Run hands each one to the Feed functions, which check
// that what was read can be written and read back unchanged. A broken check is thrown as a
// Failure, which carries the offending bytes through Run to main, where they are printed in hex
// with the seed. The evaluator's own errors are swallowed where they are expected; an exception of
// another type ends the process. The generators keep their state from round to round, so the order
// of draws decides which inputs a seed gives.
constexpr uint64_t kDefaultSeed = 20240611;
constexpr double kDefaultSeconds = 10;
// The macro lines come from a stream of their own, so that the other inputs of a seed stay as they were.
constexpr uint64_t kMacroLineSeedMix = 0x6d6163726f73;
// The mixes must differ from each other and from zero: two streams started from equal seeds would
// draw the same numbers.
constexpr uint64_t kDialogBlockSeedMix = 0x6469616c6f67;
constexpr uint64_t kBitmapSeedMix = 0x6269746d6170;

// Used as they stand when no argument is given.
struct Options {
    double seconds = kDefaultSeconds;
    uint64_t seed = kDefaultSeed;
};

// The whole text must be the number: for "10s" from_chars stops at the "s", so the end pointer
// falls short and the read fails. Empty text and values out of the type's range fail through the
// error code.
template <typename Number>
bool ReadNumber(std::string_view text, Number& number)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    // Arguments are taken as name and value pairs, and an option given twice keeps its last value.
    // An unknown name counts as a failed read.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        const bool read = name == "--seconds" ? ReadNumber(value, options.seconds)
                          : name == "--seed"  ? ReadNumber(value, options.seed)
                                              : false;
        if (!read) return std::nullopt;
    }
    // The program name plus whole pairs makes an odd argc. With "--seed 7 --seconds" argc is 4:
    // the loop reads the seed, stops before the lone name, and the even count refuses the line
    // here.
    if (argc % 2 == 0 || options.seconds < 0) return std::nullopt;
    return options;
}

// Valid and nearly valid expressions, %name% texts and encoded texts to mutate.
constexpr std::string_view kCorpus[] = {
    "2+3*4", "(2+3)*4", "7 DIV 2", "7/2", "2^10", "-2^2", "\"ab\"+1", "1 + 2.5", "\"abc\" < \"abd\"",
    "\"a\" = \"A\"", "(2>1) AND (1/0 > 1)", "(1>2) AND (1/0 > 1)", "IF(1>0, \"a\", \"b\")", "IF(1>0, \"a\", 2)",
    "COPY(\"abcdef\", 2, 3)", "POS(\"c\", \"abc\")", "LENGTH(123)", "1 2", "FOO(1)", "$FF", "$FFFFFFFF", "1.5E-3",
    "12345678901234567890123456789", "9223372036854775807 + 1", "-9223372036854775808", "NOT 5 SHL 3 SHR 1 XOR 7 MOD 3",
    "TRUNC(2.5) + ROUND(3.5) * SQRT(16)", "POWER(2, 0.5)", "LN(0)", "SQRT(-1)", "1 DIV 0", "1 MOD 0",
    "STRING(1) + FLOAT(\"2.5\")", "INTEGER(\"$10\")", "BOOLEAN(\"true\")", "OBJECT(1)", "ENUMERATED(1)",
    "UPPER(\"x\") + LOWER(\"Y\")", "\"unterminated", "\"a\"\"b\"", "+\"s\"", "1/0", "PI", "TRUE XOR FALSE",
    "ABS(-1.5) + FRAC(2.25) + INT(2.5) + SQR(3) + EXP(1) + ARCTAN(1) + COS(0) + SIN(0)", "1e308 * 10",
    "%A%+1", "{%B%}", "{{1}}", "{%A% * (2 + %A%)}", "%CYCLE1% and %SELF%", "%NEST%", "a%b%c%", "100% of %A%",
    "%%", "{}", "{%UNKNOWN%}", "  padded  ", "%TWO WORDS%", "/X", "X",
    "Zm9vYmFy", "QQ==", "A===", "====", "48656C6C6F", "0g", "-0_zA9*", "0123456789ABCDEFGHIJ  ",
};

// Lines of the macro table to mutate: the recorder's, the importer's, full ones, a shifted log file.
constexpr std::string_view kMacroLines[] = {
    R"(Rec1:REC:1:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H:W\R:I)",
    R"(Imp::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:W:I:N)",
    "Daily:23456:9:30:15:0:2:1:\"C:\\Logs\\d.log\":0::F5:17:45:1:6/1/2024:08:00:1:C\x87\\in\\*.txt:3:W:F:Y:2:u:p:w",
    R"(Log:1:00:00:0:0:0:0:"C:\a":b.log":0::::nn:nn:0::00:00:1::15::R:Y:6:u:p)", "Short:1234567:9:30:", "NoColon", "",
};

// Pieces that line mutations insert.
constexpr std::string_view kLineTokens[] = {":", "::", "\":", "\"", "\x87", "\r", "\n", "\r\n", "0", "nn", "R", "M"};

// Body lines of dialog blocks to mutate: every key, tab books and pages, kept lines, lines of no key.
constexpr std::string_view kDialogLines[] = {
    "   Caption=Order, please", "   Width=300", "   Height=$C8", "   Left=CENTER", "   Top=center", "   Min=0",
    "   Max=", "   Close=1", "   Resize=%R%", "   Font=Arial,10", "   Default=OK", "   MainMenu=File,Open(1),Quit(2)",
    "   FileBrowse=...,edFile,Text|*.txt,SAVE,C:\\,a.txt", "   TabBook=Pages,10,10,200,100,1", "      TabPage=One",
    "   EndTabBook", "   Button=OK,10,150,75,25,1", "   Button=Go,1,2,3,4,5,pic.bmp,a tip, more",
    "   Button=Go,1,2,3,4,5,,tip", "   Edit=edName,60,10,120,secret, word", "   Edit=zivButton1,1,2,3,",
    "   Memo=mmNotes,1,2,3,4,one%CRLF%two", "   ListBox=lbPick,1,2,3,4,red%CRLF%green,TRUE",
    "   ListBox=lbPick,1,2,3,4,a,FALSE,false", "   ComboBox=cbKind,1,2,3,a%CRLF%%CRLF%",
    "   RadioGroup=rgSize,Size,1,2,3,4,S%CRLF%M,1", "   Label=Name:,10,12,true", "   CheckBox=ckOn,On,1,2,3,%S%",
    "   Image=logo.bmp,1,2,3,4,imLogo,7", "   ProgressBar=pbDone,1,2,3,4,50", "   Button =x", "EndTabBook",
    "Dialog>Inner", "EndDialog>D", "/*", "",
};

// Pieces that dialog line mutations insert.
constexpr std::string_view kDialogTokens[] = {
    ",", ",,", "=", "%CRLF%", "%crlf%", ",TRUE", ",false", "TRUE", " ", "\t", "CENTER", "\r", "\n", "\r\n",
    "TabPage=", "TabBook=", "EndTabBook", "Button=", "Label=", "zivButton", "zivLabel2", "-1", "99999999999",
};

// Pieces that mutations insert.
constexpr std::string_view kTokens[] = {
    "(", ")", "\"", "%", "{", "}", "$", "E", "e-", ".", "+", "-", "*", "/", "^", "<>", "<=", ">=", ",", " ",
    " AND ", " OR ", " DIV ", " MOD ", " SHL ", "NOT ", "IF(", "COPY(", "STRING(", "FLOAT(", "%A%", "%B%",
    "%CYCLE1%", "%SELF%", "%NEST%", "99999999999999999999", "1.", "=", "*", std::string_view("\0", 1), "\t",
};

// Each Next method makes one input and advances the one random state. Adding, removing or
// reordering a draw therefore changes all inputs that follow it for the same seed, and a seed
// noted from an earlier failure no longer leads to its input.
class InputMaker {
public:
    explicit InputMaker(uint64_t seed) : random_(seed) {}

    std::string NextMacroLine()
    {
        std::string line(Pick(kMacroLines));
        // Zero to nine mutations, so about one line in ten goes out exactly as it stands in
        // kMacroLines.
        const size_t mutations = Below(10);
        for (size_t i = 0; i < mutations; ++i) {
            if (Below(2) == 0) {
                // The + 1 lets a piece land after the last character, and keeps the bound above
                // zero for the empty line in the table.
                line.insert(Below(line.size() + 1), Pick(kLineTokens));
            } else {
                Mutate(line);
            }
        }
        return line;
    }

    // A dialog block of mutated body lines, mostly with a matching end line.
    std::string NextDialogBlock()
    {
        // One name in eight is empty; the rest are split between a plain one and one with an inner
        // and a trailing blank. The same string is used for the end line, so the blanks must match
        // there too.
        const std::string name = Below(8) == 0 ? std::string() : Below(2) == 0 ? "D" : "My Dialog ";
        std::string text = "Dialog>" + name + "\r\n";
        const size_t lines = Below(24);
        for (size_t i = 0; i < lines; ++i) {
            std::string line(Pick(kDialogLines));
            // At most two mutations a line, so that many lines keep a key the reader knows and the
            // block gets past its first lines.
            const size_t mutations = Below(3);
            for (size_t m = 0; m < mutations; ++m) {
                if (Below(2) == 0)
                    line.insert(Below(line.size() + 1), Pick(kDialogTokens));
                else
                    Mutate(line);
            }
            text += line + (Below(16) == 0 ? "\n" : "\r\n");
        }
        // One block in sixteen ends with another dialog's name, and half of the blocks stop
        // without a final line break.
        text += Below(16) == 0 ? "EndDialog>other" : "EndDialog>" + name;
        if (Below(2) == 0) text += "\r\n";
        return text;
    }

    // A small valid bitmap file of some depth and layout, with a few of its bytes or header fields spoiled.
    std::string NextBitmapFile()
    {
        std::string file = ValidBitmapFile();
        // Zero to three spoilings: about a quarter of the files stay valid and reach the pixel
        // code undamaged.
        const size_t mutations = Below(4);
        for (size_t i = 0; i < mutations; ++i) SpoilBitmap(file);
        return file;
    }

    std::string Next()
    {
        // Of eight draws, two give random bytes, one deep nesting, one a long number and four a
        // mutated corpus entry. Random bytes are mostly short: only one in eight of those may grow
        // to 1024.
        switch (Below(8)) {
        case 0:
        case 1: return RandomBytes(Below(8) == 0 ? 1024 : 64);
        case 2: return DeepNesting();
        case 3: return DigitRun();
        default: return Mutated(std::string(Pick(kCorpus)));
        }
    }

private:
    // Gives 0 to bound - 1, as the distribution includes both ends. The bound must be at least 1:
    // zero would wrap to the largest size_t and give positions far outside any text. Callers with
    // a possibly empty text pass size() + 1 or test for empty first.
    size_t Below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }

    // The array's length is deduced from the argument, so a table can grow without a count to keep
    // in step.
    template <typename Piece, size_t count>
    Piece Pick(const Piece (&pieces)[count])
    {
        return pieces[Below(count)];
    }

    std::string RandomBytes(size_t maximumLength)
    {
        std::string bytes(Below(maximumLength + 1), '\0');
        for (char& c : bytes) c = static_cast<char>(Below(256));
        return bytes;
    }

    // Wraps a corpus entry in many levels of one construct, to try the depth a recursive parser
    // can take. With "-" and three levels, "2^10" becomes "---2^10"; "IF(TRUE, " closes each level
    // with ", 1)", which makes a well-formed call of it.
    std::string DeepNesting()
    {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kWrappers{{
            {"(", ")"}, {"{", "}"}, {"-", ""}, {"NOT ", ""}, {"IF(TRUE, ", ", 1)"},
        }};
        const auto& [open, close] = kWrappers[Below(kWrappers.size())];
        // Three times in four there are 1 to 100 levels, otherwise 1 to 3000.
        const size_t levels = 1 + Below(Below(4) == 0 ? 3000 : 100);
        std::string text;
        for (size_t i = 0; i < levels; ++i) text.append(open);
        text.append(Pick(kCorpus));
        for (size_t i = 0; i < levels; ++i) text.append(close);
        return Below(2) == 0 ? text : Mutated(std::move(text));
    }

    // Builds the file from parts that agree with each other, so that later spoiling breaks one
    // thing at a time. The picture is at most 9 by 5, which keeps a round short while giving
    // widths that do and do not fill whole bytes at the low depths.
    std::string ValidBitmapFile()
    {
        using bitmap_maker::BitmapFileBytes;
        using bitmap_maker::BitmapRows;
        constexpr uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
        const auto width = static_cast<int32_t>(1 + Below(9));
        const auto height = static_cast<int32_t>(1 + Below(5));
        const uint16_t bits = kDepths[Below(6)];
        // Depths up to 8 have a colour for each index: 2, 16 or 256 entries. Deeper pictures hold
        // their colours in the pixels and get no palette.
        std::vector<uint32_t> palette(bits <= 8 ? size_t{1} << bits : 0);
        for (uint32_t& colour : palette) colour = static_cast<uint32_t>(Below(1u << 24));
        std::vector<uint32_t> values(static_cast<size_t>(width * height));
        // An indexed pixel stays below the palette's size, so an undamaged file never points past
        // its palette.
        for (uint32_t& value : values) value = static_cast<uint32_t>(Below(bits <= 8 ? size_t{1} << bits : 1u << 24));
        if (bits == 8 && Below(3) == 0) {
            // Run-length encoded: random escapes and runs, ended by the end mark.
            std::string data;
            // Half of the bytes are below 4, because in run-length data a zero byte followed by a
            // small one is an escape. Evenly spread bytes would seldom form one.
            for (size_t i = Below(24); i > 0; --i) data.push_back(static_cast<char>(Below(Below(2) == 0 ? 4 : 256)));
            // The length is given because the end mark starts with a zero byte, at which a plain C
            // string would already end.
            data.append("\x00\x01", 2);
            // The height stays positive here: run-length bitmaps are stored bottom-up.
            return BitmapFileBytes({width, height, bits, 40, 1, palette, {}, 0}, data);
        }
        // Only 16 and 32 bits can get compression 3, and then half the time; the other depths keep
        // 0.
        const uint32_t compression = (bits == 16 || bits == 32) && Below(2) == 0 ? 3 : 0;
        const std::array<uint32_t, 3> masks = bits == 16 ? std::array<uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                                                         : std::array<uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
        constexpr uint32_t kHeaderSizes[] = {12, 40, 52, 56, 108, 124};
        // A negative height marks rows stored from the top down. BitmapFileBytes and BitmapRows
        // must get the same sign, or header and rows would disagree.
        const int32_t rows = Below(2) == 0 ? height : -height;
        return BitmapFileBytes({width, rows, bits, kHeaderSizes[Below(std::size(kHeaderSizes))], compression, palette, masks, 0},
                               BitmapRows(width, rows, bits, values));
    }

    // Damages the file in one of four ways. Calls build on each other, so each case must cope with
    // a file that an earlier call has cut short or emptied.
    void SpoilBitmap(std::string& file)
    {
        constexpr uint32_t kValues[] = {0, 1, 2, 3, 4, 8, 12, 40, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 100000};
        constexpr size_t kFields[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 54, 58, 62};
        switch (Below(4)) {
        case 0: {
            const size_t at = kFields[Below(std::size(kFields))];
            // The four bytes must still lie within the file: a field at 62 needs 66 bytes. A file
            // too short for the field drawn is left as it is.
            if (at + 4 <= file.size()) bitmap_maker::SetU32(file, at, kValues[Below(std::size(kValues))]);
            break;
        }
        // The new size is at most the old one, so this only cuts, possibly down to nothing.
        case 1: file.resize(Below(file.size() + 1)); break;
        case 2:
            // Aims at the first 70 bytes, where the headers are, instead of spreading the hits
            // over the pixels. The empty test comes first because Below must not get zero.
            if (!file.empty()) file[Below(std::min<size_t>(file.size(), 70))] = static_cast<char>(Below(256));
            break;
        default: Mutate(file); break;
        }
    }

    // Numbers too long for the evaluator's types: up to 200 nines, then perhaps a point, an
    // exponent of up to 399 digits and a "$" in front. The point goes before some digit, so a
    // single "9" becomes ".9"; the exponent may have no digits at all.
    std::string DigitRun()
    {
        std::string text(1 + Below(200), '9');
        if (Below(2) == 0) text.insert(Below(text.size()), ".");
        if (Below(2) == 0) text.append(Below(2) == 0 ? "E-" : "e").append(std::string(Below(400), '7'));
        if (Below(3) == 0) text.insert(0, "$");
        return text;
    }

    std::string Mutated(std::string text)
    {
        const size_t mutations = 1 + Below(8);
        for (size_t i = 0; i < mutations; ++i) Mutate(text);
        return text;
    }

    // Makes one small change at a random place and works on empty text too. The position may be
    // the end of the text, where inserting appends, erasing removes nothing and overwriting is
    // skipped.
    void Mutate(std::string& text)
    {
        const size_t at = Below(text.size() + 1);
        switch (Below(6)) {
        case 0:
            if (at < text.size()) text[at] = static_cast<char>(Below(256));
            break;
        case 1: text.insert(at, 1, static_cast<char>(Below(256))); break;
        case 2: text.insert(at, Pick(kTokens)); break;
        case 3: text.erase(at, Below(8)); break;
        case 4:
            // Repeats up to 31 characters in place. The size limit stops only this case; the
            // insertions below and above it still add to a long text. substr makes a copy first,
            // so the text is not inserted from itself while it moves.
            if (text.size() < 8192) text.insert(at, text.substr(at, Below(32)));
            break;
        default: text.insert(at, Pick(kCorpus)); break;
        }
    }

    std::mt19937_64 random_;
};

// Counts the evaluator's boxes instead of showing them.
class CountingHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override { ++messages; }
    int64_t messages = 0;
};

// Not one of the evaluator's error types, so ReadingFailuresAllowed lets it pass. `input` may be
// empty when thrown: Run fills it in before passing the failure on.
struct Failure {
    std::string what;
    std::string input;
};

std::string HexOf(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC8 would be negative and index outside the
        // digits. As unsigned it splits into 12 and 8 and gives "C8".
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    return hex;
}

// What the evaluator raises to its caller; anything else escapes and fails the run.
template <typename Read>
void ReadingFailuresAllowed(Read read)
{
    try {
        read();
    } catch (const EExpression&) {
    } catch (const EDivByZero&) {
    } catch (const EInvalidOp&) {
    }
}

void FeedEvaluator(std::string_view input, CountingHost& host)
{
    ReadingFailuresAllowed([&] {
        const ValuePtr value = ParseScriptExpression(input, 1, host);
        // No tree means the text was refused, which is a valid outcome.
        if (!value) return;
        // Each reading has a guard of its own, so a failure as text does not keep the tree from
        // being read as Boolean.
        ReadingFailuresAllowed([&] { value->AsString(); });
        ReadingFailuresAllowed([&] { value->AsBoolean(); });
    });
}

void FeedBase64(std::string_view input)
{
    try {
        Base64ToStr(input);
    } catch (const EBase64Error&) {
    }
    // Stands outside the try: text that StrToBase64 wrote must decode, and an EBase64Error here
    // ends the run.
    if (!input.empty() && Base64ToStr(StrToBase64(input)) != input) throw Failure{"base64 round trip", std::string(input)};
}

void FeedHex(std::string_view input)
{
    // Has no guard, so odd digits and foreign characters must be taken without an exception.
    HexToStream(input);
    if (!input.empty() && HexToStream(StreamToHex(input)) != std::string(input))
        throw Failure{"hex round trip", std::string(input)};
}

// A line rewritten once is stable: it reads as it was and writes as it is; a table read from any
// text writes a text that reads back the same.
void FeedMacroLine(std::string_view input)
{
    // The input itself is not compared, since a damaged line may be normalised when written. The
    // checks start from the rewritten line, which must then stay fixed both as text and as fields.
    const std::string rewritten = BuildMacroLine(ParseMacroLine(input));
    const TSchedFields record = ParseMacroLine(rewritten);
    if (BuildMacroLine(record) != rewritten || ParseMacroLine(BuildMacroLine(record)) != record)
        throw Failure{"macro line round trip", std::string(input)};
    // The input may hold line breaks, so it is also loaded as a whole table. Here too the first
    // written text is the reference, and the table read back must count no running macro.
    TMacroTable table;
    table.LoadText(input);
    TMacroTable reread;
    reread.LoadText(table.Text());
    if (reread.Text() != table.Text() || reread.GetRunningMacros() != 0)
        throw Failure{"macro table round trip", std::string(input)};
}

// A run's table with cyclic, self-referring and expression-holding variables.
// Any bytes read as a group tree give a sound tree: written and read again it needs no repair and
// writes the same text. Commas and blanks of the input become line breaks and tabs, so that
// nesting is tried too.
void FeedGroupsDat(std::string_view input)
{
    std::string text(input);
    // For example "a, b" becomes "a", a line break, a tab and "b": a second line one level deeper.
    for (char& c : text) c = c == ',' ? '\n' : c == ' ' ? '\t' : c;
    const std::string written = GroupsDatText(ParseGroupsDat(text).Tree);
    const TGroupsDatReading reread = ParseGroupsDat(written);
    // Whether the first reading needed repair does not matter; only the text written from it must
    // need none. The failure carries the changed text, the one the parser saw, not the input.
    if (reread.Repaired || GroupsDatText(reread.Tree) != written) throw Failure{"groups.dat round trip", text};
}

// A dialog block the designer reads writes a block that reads back to the same text: written, read
// again and written again, the two texts are equal.
bool FeedDialogDesign(std::string_view input)
{
    // Both writes get the same editor text, so a difference between their results can only come
    // from the design.
    constexpr std::string_view kEditor = "Dialog>Other\r\nEndDialog>Other\r\n";
    const TDialogDesignRead first = ReadDialogDesign(input);
    // A refused block is no failure; the result false only keeps it out of the count of blocks
    // read.
    if (!first.Design) return false;
    const std::string written = WriteDialogDesign(*first.Design, kEditor);
    const TDialogDesignRead again = ReadDialogDesign(written);
    if (!again.Design) throw Failure{"dialog block written unreadable: " + again.Error, std::string(input)};
    // Checked before the texts, so that a lost control is reported as such and not as a mere
    // difference in text.
    if (again.Design->Controls.size() != first.Design->Controls.size())
        throw Failure{"dialog block round trip lost controls", std::string(input)};
    if (WriteDialogDesign(*again.Design, kEditor) != written)
        throw Failure{"dialog block round trip", std::string(input)};
    return true;
}

// Any bytes are read or refused; a picture read has all its pixels.
bool FeedBitmapFile(std::string_view input)
{
    const TBitmapDecode decoded = DecodeBitmapFile(input);
    // Exactly one of image and error must be there. With both, the comparison is true == true,
    // with neither false == false, and either way it throws.
    if (decoded.Image.has_value() == !decoded.Error.empty()) throw Failure{"bitmap: image and error", std::string(input)};
    if (!decoded.Image) return false;
    const TBitmapImage& image = *decoded.Image;
    // The signs are tested first: a negative size cast to size_t would turn into a huge one. The
    // casts make the product a size_t before it can overflow a narrower type.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
        throw Failure{"bitmap: pixels do not fill the picture", std::string(input)};
    return true;
}

// One variable table serves the whole run, so anything a resolution leaves behind would affect
// later inputs. That is why Feed checks the table after each one.
class ResolutionTarget {
public:
    ResolutionTarget() : resolver_(table_, parameters_, host_)
    {
        // Feed sets the two switches by name but reads them back by entry number, so both must
        // lead to the same entries.
        SetRunStartSwitches(table_);
        table_.NameLineNumberEntry();
        table_.SetLineNumber(1);
        for (const auto& [name, value] : kVariables) SetVariable(name, std::string(value), table_);
    }

    // Resolves `input` under the given switch values; they must come back unchanged.
    void Feed(std::string_view input, std::string_view varExplicit, std::string_view ignoreSpaces)
    {
        SetVariable("VAREXPLICIT", std::string(varExplicit), table_);
        SetVariable("IGNORESPACES", std::string(ignoreSpaces), table_);
        // Counted after the switches are set, so that only entries added by the resolutions show
        // up as a difference.
        const int32_t count = table_.Count();
        ReadingFailuresAllowed([&] { resolver_.ResolveValue(input, true); });
        ReadingFailuresAllowed([&] { resolver_.ResolveValue(input, false); });
        ReadingFailuresAllowed([&] { resolver_.ExpandVarsQuoted(input); });
        // Reached even when a resolution raised an error, so the switches must be restored on that
        // path as well.
        if (table_[kVarExplicitEntry].VarValue != varExplicit || table_[kIgnoreSpacesEntry].VarValue != ignoreSpaces)
            throw Failure{"switches not restored", {}};
        if (table_.Count() != count) throw Failure{"resolution added variables", {}};
    }

private:
    // Values that lead back to themselves must not keep the resolver going for ever. SELF would
    // also grow with each step: "a%SELF%b", then "aa%SELF%bb". NEST comes back through an
    // expression, and DIV raises an error in the middle of a resolution.
    static constexpr std::pair<std::string_view, std::string_view> kVariables[] = {
        {"A", "5"},
        {"B", "abc"},
        {"TWO WORDS", "two"},
        {"CYCLE1", "%CYCLE2%"},
        {"CYCLE2", "%CYCLE1%"},
        {"SELF", "a%SELF%b"},
        {"SELF2", "%SELF2%"},
        {"NEST", "{%NEST%}"},
        {"EXPR", "{%A% * 2}"},
        {"DIV", "{1 DIV 0}"},
        {"SPACED", "  %A%  "},
    };

    tVarArray table_;
    const std::vector<std::string> parameters_{"/X=5", "/Y", "/%A%=param"};
    CountingHost host_;
    // Declared last because it is built from the three members above: they must exist before it
    // and outlive it.
    ValueResolver resolver_;
};

// Counts finished feeds. dialogBlocksRead and bitmapsRead count the part of dialogDesign and
// bitmapFile that was accepted, which shows whether the generated inputs get past the readers'
// first checks.
struct Counts {
    int64_t evaluator = 0;
    int64_t decodeText = 0;
    int64_t base64 = 0;
    int64_t hex = 0;
    int64_t resolution = 0;
    int64_t macroLine = 0;
    int64_t groupsDat = 0;
    int64_t dialogDesign = 0;
    int64_t dialogBlocksRead = 0;
    int64_t bitmapFile = 0;
    int64_t bitmapsRead = 0;
};

Counts Run(const Options& options)
{
    using Clock = std::chrono::steady_clock;
    // A steady clock, so that a change of the system time neither cuts the run short nor prolongs
    // it.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.seconds));
    InputMaker inputs(options.seed);
    InputMaker macroLines(options.seed ^ kMacroLineSeedMix);
    InputMaker dialogBlocks(options.seed ^ kDialogBlockSeedMix);
    InputMaker bitmaps(options.seed ^ kBitmapSeedMix);
    CountingHost evaluatorHost;
    ResolutionTarget resolution;
    Counts counts;
    // The time is looked at only between rounds, so a slow input can overrun the limit. A seed
    // fixes the sequence of inputs, while the machine's speed decides how far along it a run gets.
    for (uint64_t round = 0; Clock::now() < deadline; ++round) {
        const std::string input = inputs.Next();
        FeedEvaluator(input, evaluatorHost);
        ++counts.evaluator;
        TDAVizov::DecodeText(input);
        ++counts.decodeText;
        FeedBase64(input);
        ++counts.base64;
        FeedHex(input);
        ++counts.hex;
        try {
            // Periods of two and three bring all four pairs of switch values within the first four
            // rounds: 0 and 1, 1 and 0, 0 and 0, 1 and 1.
            resolution.Feed(input, round % 2 == 0 ? "0" : "1", round % 3 == 0 ? "1" : "0");
        } catch (Failure& failure) {
            // The failure is caught by reference and `throw;` passes on the same object, so main
            // sees the input set here.
            failure.input = input;
            throw;
        }
        ++counts.resolution;
        // Odd rounds try the general input as a macro line and leave the macro stream where it is.
        const std::string line = round % 2 == 0 ? macroLines.NextMacroLine() : input;
        try {
            FeedMacroLine(line);
        } catch (Failure& failure) {
            failure.input = line;
            throw;
        }
        ++counts.macroLine;
        FeedGroupsDat(input);
        ++counts.groupsDat;
        // Every fourth round sends the general input, which seldom looks like a block; the others
        // send a shaped one.
        const std::string block = round % 4 == 0 ? input : dialogBlocks.NextDialogBlock();
        try {
            if (FeedDialogDesign(block)) ++counts.dialogBlocksRead;
        } catch (Failure& failure) {
            failure.input = block;
            throw;
        }
        ++counts.dialogDesign;
        // The "BM" signature in front takes arbitrary bytes past the test of the first two
        // characters and into the header code.
        const std::string bitmap = round % 4 == 0 ? "BM" + input : bitmaps.NextBitmapFile();
        try {
            if (FeedBitmapFile(bitmap)) ++counts.bitmapsRead;
        } catch (Failure& failure) {
            failure.input = bitmap;
            throw;
        }
        ++counts.bitmapFile;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: fuzz_driver [--seconds N] [--seed S]\n");
        return 2;
    }
    std::printf("fuzz_driver: seed %llu, %.1f s\n", static_cast<unsigned long long>(options->seed), options->seconds);
    // Flushed before the run, so that the seed is already out if an input brings the process down.
    std::fflush(stdout);
    try {
        const Counts counts = Run(*options);
        // The casts match %lld, since int64_t is long on some platforms and long long on others.
        std::printf("ParseScriptExpression: %lld inputs\n", static_cast<long long>(counts.evaluator));
        std::printf("TDAVizov::DecodeText:  %lld inputs\n", static_cast<long long>(counts.decodeText));
        std::printf("Base64ToStr:           %lld inputs\n", static_cast<long long>(counts.base64));
        std::printf("HexToStream:           %lld inputs\n", static_cast<long long>(counts.hex));
        std::printf("ResolveValue:          %lld inputs\n", static_cast<long long>(counts.resolution));
        std::printf("ParseMacroLine:        %lld inputs\n", static_cast<long long>(counts.macroLine));
        std::printf("ParseGroupsDat:        %lld inputs\n", static_cast<long long>(counts.groupsDat));
        std::printf("ReadDialogDesign:      %lld inputs, %lld blocks read\n", static_cast<long long>(counts.dialogDesign),
                    static_cast<long long>(counts.dialogBlocksRead));
        std::printf("DecodeBitmapFile:      %lld inputs, %lld pictures read\n", static_cast<long long>(counts.bitmapFile),
                    static_cast<long long>(counts.bitmapsRead));
    } catch (const Failure& failure) {
        // Hex because an input may hold NUL and control characters, which %s would cut off or
        // garble. Exit code 1 means a broken check, 2 a wrong command line.
        std::fprintf(stderr, "fuzz_driver: %s (seed %llu), input in hex: %s\n", failure.what.c_str(),
                     static_cast<unsigned long long>(options->seed), HexOf(failure.input).c_str());
        return 1;
    }
    return 0;
}
