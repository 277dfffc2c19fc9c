// Any line of the macro table loaded into the properties dialog and saved unchanged: no crash, the record
// it writes loads and saves to itself again, the name is kept, and hot-key codes settle after one pass.
#include <string>
#include <string_view>

#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "manager/properties/macro_form_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kLogonKey = "Kv7rQ2#mX9pL";
constexpr std::string_view kPassword = "pw";

std::string Resaved(const TSchedFields& record)
{
    return BuildMacroLine(MacroRecordOf(MacroFormOf(record, kPassword, kLogonKey), kLogonKey));
}

void CheckResave(std::string_view line)
{
    const TSchedFields record = ParseMacroLine(line);
    const std::string once = Resaved(record);
    FuzzCheck(ParseMacroLine(once).Name == record.Name, "a saved macro keeps its name");
    FuzzCheck(Resaved(ParseMacroLine(once)) == once, "a macro saved unchanged saves to the same line again");
}

void CheckHotKeyCode(std::string_view code)
{
    TMacroFormState form = NewMacroForm("");
    ShowHotKeyCode(code, form);
    const std::string composed = HotKeyCodeOf(form);
    ShowHotKeyCode(composed, form);
    FuzzCheck(HotKeyCodeOf(form) == composed, "a composed hot-key code shows as itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    TMacroTable table;
    table.LoadText(text);
    for (int32_t line = 0; line < table.Count(); ++line) CheckResave(table.Line(line));
    CheckHotKeyCode(text.substr(0, text.find_first_of("\r\n")));
    return 0;
}
