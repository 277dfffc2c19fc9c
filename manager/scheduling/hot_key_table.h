// The hot-key table of the main window: which macro each registered hot key runs, and the clash test of the properties dialog (no Windows header).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/scheduling/hot_key_codes.h"
#include "manager/library/macro_table.h"

// One macro hot key: its id (the atom of its code text), the macro's name and index when the table
// was built, and the key to register.
struct THotKeyEntry {
    uint16_t Id = 0;
    std::string Name;
    int32_t Index = 0;
    std::string Code;
    THotKey Key;

    bool operator==(const THotKeyEntry&) const = default;
};

// The id of a code text (equal texts give equal ids); 0 when none can be had.
using THotKeyIdSource = std::function<uint16_t(const std::string& code)>;

class THotKeyTable {
public:
    // The system's table of hot keys holds this many macro keys; later macros get none.
    static constexpr size_t kMaxEntries = 255;

    // Rebuilds the table from the macro table in its order: one entry for each macro whose code has a
    // key in `layout`, at most kMaxEntries. Codes without a key and codes that get no id take no entry.
    void Build(const TMacroTable& macros, const TKeyboardLayout& layout, const THotKeyIdSource& idOf);
    void Clear() { entries_.clear(); }
    const std::vector<THotKeyEntry>& Entries() const { return entries_; }

    // The entry a hot key of `id` runs: the first with that id whose index still holds a macro of its
    // name. Nothing when the table was built over lines that have moved or gone since.
    std::optional<THotKeyEntry> Find(uint16_t id, const TMacroTable& macros) const;

private:
    std::vector<THotKeyEntry> entries_;
};

// Whether a hot-key code may be given to the macro `macroName`: no other macro (by exact name) has the
// same code (a one-character code counted as "1" and the character) or, where one of the two is a
// "VK-" code, the same display text. An empty code is always available.
bool IsHotKeyAvailable(const TMacroTable& macros, std::string_view code, std::string_view macroName);
