// The encoding commands: Crypt, Base64 and RGB.
#include "commands/encoding_commands.h"

#include <vector>

#include "commands/command_pattern.h"
#include "commands/string_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "interpreter/text_encodings.h"

namespace encoding_commands {

namespace {

constexpr const char* kDecodeError = "DECODE ERROR: SOURCE NOT BASE64";

std::string DecodedOrError(const std::string& text)
{
    // The decoder's exception ends here and becomes ordinary result text, so a script learns of
    // bad input only by comparing its result variable with this message.
    try {
        return Base64ToStr(text);
    } catch (const EBase64Error&) {
        return kDecodeError;
    }
}

} // namespace

TEncryptionLevel CryptLevelOf(const std::string& setting)
{
    // The match is on the exact text, so an empty or unknown setting falls through to the weak
    // level.
    if (setting == "2") return TEncryptionLevel::elMedium64bit;
    if (setting == "3") return TEncryptionLevel::elStrong96bit;
    return TEncryptionLevel::elWeak32bit;
}

int32_t ColourNumber(int32_t red, int32_t green, int32_t blue)
{
    // Red takes the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. The masks keep a
    // component out of its neighbours' bits, so 256 counts as 0 and -1 as 255.
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

void Crypt(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The key is cut off before it is resolved, so a comma inside a variable's value stays part of
    // the key, while one written in the line ends it.
    const TArgumentCut keyCut = CutFirstPiece(argument);
    const std::string key = ctx.Resolve(keyCut.Piece);
    TArgumentCut rest = string_commands::CutRestOfArguments(ctx, keyCut.Rest);
    std::string text = std::move(rest.Piece);

    // A copy of the shared cipher: its key and level stay as the logon password and script files need them.
    TDAVizov cipher = ctx.State.Cipher;
    cipher.Key = key;
    cipher.EncryptionLevel = CryptLevelOf(ReadSetting(ctx, "CRYPT_LEVEL"));
    // The text is changed in place, so key and level must be set before this call.
    cipher.CryptString(text);
    SetResult(ctx, rest.Rest, std::move(text));
}

void Base64(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 3);
    const std::string text = ctx.Resolve(pieces[0]);
    const std::string mode = UpperCase(ctx.Resolve(pieces[1]));
    // Any mode other than ENCODE, an empty or misspelled one included, decodes.
    if (mode == "ENCODE") {
        SetResult(ctx, pieces[2], StrToBase64(text));
        return;
    }
    SetResult(ctx, pieces[2], DecodedOrError(text));
}

void (RGB)(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    // A component that is not a number counts as 0 and raises no error.
    const int32_t red = StrToIntOrZero(ctx.Resolve(pieces[0]));
    const int32_t green = StrToIntOrZero(ctx.Resolve(pieces[1]));
    const int32_t blue = StrToIntOrZero(ctx.Resolve(pieces[2]));
    SetResult(ctx, pieces[3], IntToStr(ColourNumber(red, green, blue)));
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("CRY", Crypt);
    dispatcher.Bind("BAS", Base64);
    // No parenthesis follows the bare name here, so a function-like macro RGB would not expand and
    // the routine itself is bound.
    dispatcher.Bind("RGB", RGB);
}

} // namespace encoding_commands
