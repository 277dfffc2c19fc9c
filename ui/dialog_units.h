// Dialog units of a font: the pixels of its average character width and of its height, as dialogs lay out their controls.
#pragma once

#include <algorithm>

#include <windows.h>

// Average character width (rounded) and height of the font selected into `dc`.
inline SIZE DialogBaseUnits(HDC dc)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    return {std::max<LONG>(1, (extent.cx / 26 + 1) / 2), std::max<LONG>(1, metrics.tmHeight)};
}
