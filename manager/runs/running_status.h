// The running macros as the tray shows them: their names, the tray's hint, its balloon and the status text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/library/macro_table.h"

// The names of the records whose run state is neither "I", "F" nor empty, in table order, joined by ", ".
struct TRunningNames { std::string Names {}; int32_t Count = 0; };
TRunningNames RunningMacroNames(const TMacroTable& table);

struct TTrayStatus { std::string Hint {}; std::optional<std::string> Balloon {}; std::string StatusText {}; };

// The tray's hint and balloon as runs come and go; the balloon shows once per change of the names.
class TRunningStatus {
public:
    // trayHidden: a tray icon exists and the window is hidden to it; balloonsAllowed: setting RunBalloon is not "0".
    TTrayStatus Update(const TRunningNames& running, bool trayHidden, bool balloonsAllowed,
                       const std::string& currentGroup, const std::string& windowCaption);

private:
    // The names the balloon last showed; empty once nothing runs, so the same names show again later.
    std::string balloonText_;
};
