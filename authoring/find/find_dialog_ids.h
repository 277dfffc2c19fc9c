// The find dialogs' control ids and the texts they show and ask.
#pragma once

#include <windows.h>

namespace FindDialogIds {
inline constexpr int FindHistoryBox = 101;
inline constexpr int ReplHistoryBox = 102;
inline constexpr int UseCaseBox = 103;
inline constexpr int WholeWordBox = 104;
inline constexpr int RegExBox = 105;
inline constexpr int FwdDirection = 106;
inline constexpr int BackDirection = 107;
inline constexpr int PromptOnReplBox = 108;
inline constexpr int ReplaceAllButton = 109;
// Enter and Escape press these.
inline constexpr int OKButton = IDOK;
inline constexpr int CancelButton = IDCANCEL;
} // namespace FindDialogIds

namespace FindDialogTexts {
inline constexpr char kFindCaption[] = "Find";
inline constexpr char kReplaceCaption[] = "Find and Replace";
// After the find text in double quotes and a blank.
inline constexpr char kNotFound[] = "not found";
// The question: kReplaceThisInstanceOf "find" kWith "replacement" ?
inline constexpr char kReplaceThisInstanceOf[] = "Replace this instance of";
inline constexpr char kWith[] = "with";
} // namespace FindDialogTexts
