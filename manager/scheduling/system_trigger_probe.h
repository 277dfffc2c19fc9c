// TSystemTriggerProbe: the trigger tests' look at the real system (the windows through the window search, paths' kinds, folders' file counts, the tick count).
#pragma once

#include "manager/scheduling/trigger_probe.h"

class TSystemTriggerProbe final : public TTriggerProbe {
public:
    // One walk over the desktop, answered as the window search answers in its modes 0 (top-level
    // windows) and 2 (visible windows with their visible descendants).
    std::unique_ptr<TWindowLook> LookAtWindows() override;
    // A path that is not found (or is no valid name) is missing; any other failure gives no answer.
    std::optional<TPathKind> PathKind(const std::string& path) override;
    // The folder (ending with its backslash) listed with "*.*"; a folder that is not found has no
    // files; any other failure gives no answer.
    TFolderCount CountFiles(const std::string& folder) override;
    int64_t SteadyMilliseconds() override;
};
