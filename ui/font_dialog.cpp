// The font dialog: ChooseFontA started from a choice, and the LOGFONT of a choice and back.
#include "ui/font_dialog.h"

#include <commdlg.h>

#include "ui/fonts.h"

namespace {

LOGFONTA LogFontFor(const TFontChoice& choice)
{
    return ControlLogFont({choice.Name, choice.PointSize, choice.Bold, choice.Italic, choice.Underline,
                           choice.StrikeOut, choice.Color});
}

// Bold from semi-bold up, as the dialog's styles show it.
TFontChoice ChoiceFrom(const LOGFONTA& font, int pointSize, COLORREF color)
{
    TFontChoice choice;
    choice.Name = font.lfFaceName;
    choice.PointSize = pointSize;
    choice.Color = color;
    choice.Bold = font.lfWeight >= FW_SEMIBOLD;
    choice.Italic = font.lfItalic != FALSE;
    choice.Underline = font.lfUnderline != FALSE;
    choice.StrikeOut = font.lfStrikeOut != FALSE;
    return choice;
}

// The face the system draws `font` with: a substitute name such as "MS Shell Dlg" becomes the real face,
// which the font dialog lists.
std::string FaceInUse(const LOGFONTA& font)
{
    const TFontHandle made(::CreateFontIndirectA(&font));
    const TMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!made || !dc) return font.lfFaceName;
    const TSelectedObject selected(dc.Get(), made.Get());
    char face[LF_FACESIZE] = "";
    if (::GetTextFaceA(dc.Get(), LF_FACESIZE, face) <= 0) return font.lfFaceName;
    return face;
}

} // namespace

std::optional<TFontChoice> ChooseFontDialog(HWND owner, const TFontChoice& start)
{
    LOGFONTA font = LogFontFor(start);
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = start.Color;
    if (!::ChooseFontA(&dialog)) return std::nullopt;
    // iPointSize is in tenths of a point.
    return ChoiceFrom(font, (dialog.iPointSize + 5) / 10, dialog.rgbColors);
}

TFontHandle CreateFontFor(const TFontChoice& choice)
{
    const LOGFONTA font = LogFontFor(choice);
    return TFontHandle(::CreateFontIndirectA(&font));
}

TFontChoice CaptionFontChoice()
{
    const std::optional<LOGFONTA> caption = SystemCaptionLogFont();
    if (!caption) return {};
    TFontChoice choice = ChoiceFrom(*caption, PointsForFontHeight(caption->lfHeight, ScreenPixelsPerInch()),
                                    RGB(0, 0, 0));
    choice.Name = FaceInUse(*caption);
    choice.Bold = choice.Italic = choice.Underline = choice.StrikeOut = false;
    return choice;
}
