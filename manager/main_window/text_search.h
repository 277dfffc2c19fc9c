// The main window's text search: a text found in a file without regard to letter case, read a block at a time, and the pass over the macro table's scripts and names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/folder_paths.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"

// The size of the blocks a file is searched in; the caller's pump runs after each.
inline constexpr size_t kSearchBlockSize = 1024;

// Lets the program's other handlers run during a long search.
using TSearchPump = std::function<void()>;

// The offset of the first place where the bytes of `text` stand in the file, letters a to z matched
// without regard to case (a match may run across block edges); -1 when there is none, the text is
// empty, or the file is not there or cannot be opened. `pump` runs after each block read.
int64_t FindTextInFile(std::string_view text, const std::string& path, const TSearchPump& pump,
                       size_t blockSize = kSearchBlockSize);

struct TSearchResult {
    // The records that matched, in table order.
    std::vector<TSchedFields> Found;
};

// Told the count of matches so far after each match.
using TSearchProgress = std::function<void(size_t found)>;

// Every record, in table order, whose script "<group folder>\<name>.scp" holds `text`, or else whose
// name holds it (letter case ignored in both). The pump may change the table meanwhile: after each
// script the pass finds its record again (by name, the place nearest where it was) and goes on after
// it; a record no longer there leaves the pass at its old place. An empty text finds nothing.
TSearchResult SearchMacros(const TMacroTable& table, const std::string& text, const TGroupFolderOf& groupFolder,
                           const TSearchPump& pump, const TSearchProgress& progress);
