// Fonts of the program's dialogs: the message font from the non-client metrics, variants through the font's LOGFONT.
#include "ui/fonts.h"

TFontHandle CreateMessageFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return {};
    return TFontHandle(::CreateFontIndirectA(&metrics.lfMessageFont));
}

TFontHandle CreateFontVariant(HFONT base, const TFontVariant& variant)
{
    LOGFONTA font{};
    if (!::GetObjectA(base ? base : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) return {};
    font.lfHeight = ::MulDiv(font.lfHeight, variant.HeightPercent, 100);
    font.lfWidth = 0;
    if (variant.Bold) font.lfWeight = FW_BOLD;
    if (variant.Italic) font.lfItalic = TRUE;
    if (variant.Underline) font.lfUnderline = TRUE;
    return TFontHandle(::CreateFontIndirectA(&font));
}
