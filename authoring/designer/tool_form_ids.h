// The control ids of the dialog designer's tool window, shared with the tests that press its buttons.
#pragma once

namespace ToolFormIds {

inline constexpr int sbtOpen = 101;
inline constexpr int sbtSave = 102;
inline constexpr int sbtCut = 103;
inline constexpr int sbtCopy = 104;
inline constexpr int sbtPaste = 105;
inline constexpr int sbtDelete = 106;
inline constexpr int sbtSelectAll = 107;
inline constexpr int sbtLock = 108;
inline constexpr int sbtAlignToGrid = 109;
inline constexpr int sbtAlign = 110;
inline constexpr int sbtSize = 111;
inline constexpr int sbtTabOrder = 112;
inline constexpr int sbtAlignPalette = 113;
inline constexpr int sbtProps = 114;
inline constexpr int chkPin = 120;
inline constexpr int chkSnap = 121;
inline constexpr int txtGrid = 122;
inline constexpr int pgcMain = 130;
// The palette's buttons: the arrow of page p at kPaletteFirst + 16 * p, its k-th class after it.
inline constexpr int kPaletteFirst = 200;
inline constexpr int kPalettePageStride = 16;

}  // namespace ToolFormIds
