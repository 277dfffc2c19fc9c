// The editor's file steps on the disk: the backup rotation before a save, and the whole-file write of the memo's text.
#pragma once

#include <string>
#include <string_view>

#include "manager/library/safe_save.h"

// base.003 deleted, base.002 -> base.003, base.001 -> base.002 (each when there), then the file copied
// to base.001; nothing when the file itself is not there. Failures of single steps are ignored: the
// save that follows is what counts.
void RotateBackups(const std::string& path);

// Makes `text` the whole content of `path` (no line break added), so that a failed write leaves the
// old content whole.
TFileOutcome WriteEditorFile(const std::string& path, std::string_view text);
