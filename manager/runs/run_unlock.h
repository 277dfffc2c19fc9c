// TRunUnlock: what a scheduled run puts around itself when its macro asks for the workstation to be unlocked for it and locked again after it.
#pragma once

#include <functional>

#include "manager/library/macro_line.h"

class TRunUnlock {
public:
    virtual ~TRunUnlock() = default;
    // Runs `run` (the whole scheduled run: marks, password, script, set-back); before it the
    // workstation is unlocked and after it locked again when the record's logon mode asks for that
    // and the desktop is not the normal one. `run` runs once, also when the unlock failed.
    virtual void AroundRun(const TSchedFields& record, const std::function<void()>& run) = 0;
};
