// TfrmTrace: the Trace dialog of the script editor: the interval, in seconds, between the steps of a trace.
#pragma once

#include <optional>

#include <windows.h>

class TApplication;

inline constexpr char kTraceFormClass[] = "TfrmTrace";
inline constexpr char kTraceFormCaption[] = "Trace";
inline constexpr char kTraceIntervalLabel[] = "Step interval (seconds) : ";
// The interval's range and the value it shows at first.
inline constexpr int kTraceMinSeconds = 0;
inline constexpr int kTraceMaxSeconds = 60;
inline constexpr int kTraceStartSeconds = 1;

// Control ids of TfrmTrace, for the tests that drive it.
namespace TraceFormIds {
inline constexpr int txtInterval = 101;
inline constexpr int udInterval = 102;
inline constexpr int btnGo = IDOK;
inline constexpr int btnCancel = IDCANCEL;
} // namespace TraceFormIds

// Shows the dialog modally, centred on `editor` (on the editor's monitor when it would not lie within
// it there). The chosen interval in seconds on "&Go", none on "&Cancel" or the close box.
std::optional<int> AskTraceInterval(TApplication& application, HWND editor);
