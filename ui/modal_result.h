// Modal results a form ends with: the Win32 button ids, and three more for the "to all" buttons the system lacks.
#pragma once

// No Windows header here: the dialog rules that use these build natively too.
inline constexpr int mrNone = 0;  // the modal loop still runs; also the result of a button that ends nothing
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
