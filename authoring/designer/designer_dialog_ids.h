// Window classes, captions and control ids of the designer's dialogs (object properties, align, size, tab order, alignment palette), for the windows that open them and the tests that drive them.
#pragma once

#include <windows.h>

inline constexpr char kPropsFormClass[] = "TfrmProps";
inline constexpr char kAlignFormClass[] = "TfrmAlign";
inline constexpr char kSizeFormClass[] = "TfrmSize";
inline constexpr char kTabOrderFormClass[] = "TfrmTabOrder";
inline constexpr char kAlignPaletteClass[] = "TfrmAlignPalette";

inline constexpr char kAlignFormCaption[] = "Alignment";
inline constexpr char kSizeFormCaption[] = "Size";
inline constexpr char kTabOrderFormCaption[] = "Edit Tab Order";
inline constexpr char kAlignPaletteCaption[] = "Align";

namespace PropsFormIds {
inline constexpr int txtName = 101;
inline constexpr int txtCaption = 102;
inline constexpr int txtItems = 103;
inline constexpr int txtFilename = 104;
inline constexpr int btnbrowse = 105;
inline constexpr int txtHint = 106;
inline constexpr int txtResult = 107;
inline constexpr int txtLeft = 108;
inline constexpr int txtTop = 109;
inline constexpr int txtWidth = 110;
inline constexpr int txtHeight = 111;
inline constexpr int chkChecked = 112;
inline constexpr int chkAlign = 113;
inline constexpr int chkCenter = 114;
inline constexpr int chkMin = 115;
inline constexpr int chkMax = 116;
inline constexpr int chkClose = 117;
inline constexpr int chkResize = 118;
inline constexpr int lblResult = 119;
inline constexpr int lblCaption = 120;
inline constexpr int Button1 = IDOK;
inline constexpr int Button2 = IDCANCEL;
} // namespace PropsFormIds

// The align dialog's option buttons: per direction, one per rule in the order of TAlignRule.
namespace AlignFormIds {
inline constexpr int optHorizontalFirst = 201;  // + TAlignRule
inline constexpr int optVerticalFirst = 221;    // + TAlignRule
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace AlignFormIds

// The size dialog's option buttons: per dimension, one per rule in the order of TSizeRule, and the
// edit of the pixels for TSizeRule::Exactly.
namespace SizeFormIds {
inline constexpr int optWidthFirst = 301;   // + TSizeRule
inline constexpr int optHeightFirst = 321;  // + TSizeRule
inline constexpr int txtWidth = 340;
inline constexpr int txtHeight = 341;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace SizeFormIds

namespace TabOrderFormIds {
inline constexpr int lstControls = 401;
inline constexpr int btnUp = 402;
inline constexpr int btnDown = 403;
inline constexpr int btnOK = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace TabOrderFormIds

// The palette's buttons: one per horizontal and vertical rule it offers, in the order the
// palette lays them out.
namespace AlignPaletteIds {
inline constexpr int btnFirst = 501;
} // namespace AlignPaletteIds
