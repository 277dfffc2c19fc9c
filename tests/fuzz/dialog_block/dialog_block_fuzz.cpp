// Any text, line by line, is read as the body of a dialog definition block: a body line is its key, "=" and
// its value; the fields a key's value is cut into join to the value again; items split and written give the
// same items. The whole text is then built as the block of a running script over fake dialogs, shown and
// asked for its action: the run ends and no run is left going on.
#include <initializer_list>
#include <string>
#include <vector>

#include "interpreter/dialog_block.h"
#include "tests/fuzz/fuzz_run.h"

namespace {

// Fields cut from the left, the last taking the rest: as many of them as the value has pieces join to it.
void CheckFields(std::string_view value, std::initializer_list<const std::string*> fields)
{
    const size_t pieces = static_cast<size_t>(std::count(value.begin(), value.end(), ',')) + 1;
    std::string joined;
    size_t index = 0;
    for (const std::string* field : fields) {
        if (index == std::min(pieces, fields.size())) {
            FuzzCheck(field->empty(), "a field past the value's pieces is not empty");
            continue;
        }
        if (index > 0) joined += ',';
        joined += *field;
        ++index;
    }
    FuzzCheck(joined == value, "the fields do not join to the value");
}

void CheckKeyFields(const TDialogBodyLine& body)
{
    const std::string& value = body.Value;
    switch (body.Key) {
    case TDialogKey::Memo: {
        const TMemoFields f = SplitMemoLine(value);
        CheckFields(value, {&f.Name, &f.Left, &f.Top, &f.Width, &f.Height, &f.Text});
        break;
    }
    case TDialogKey::ComboBox: {
        const TComboBoxFields f = SplitComboBoxLine(value);
        CheckFields(value, {&f.Name, &f.Left, &f.Top, &f.Width, &f.Items});
        break;
    }
    case TDialogKey::RadioGroup: {
        const TRadioGroupFields f = SplitRadioGroupLine(value);
        CheckFields(value, {&f.Name, &f.Caption, &f.Left, &f.Top, &f.Width, &f.Height, &f.Items, &f.Index});
        break;
    }
    case TDialogKey::CheckBox: {
        const TCheckBoxFields f = SplitCheckBoxLine(value);
        CheckFields(value, {&f.Name, &f.Caption, &f.Left, &f.Top, &f.Width, &f.Checked});
        break;
    }
    case TDialogKey::Image: {
        const TImageFields f = SplitImageLine(value);
        CheckFields(value, {&f.Picture, &f.Left, &f.Top, &f.Width, &f.Height, &f.Name, &f.Tag});
        break;
    }
    case TDialogKey::ProgressBar: {
        const TProgressBarFields f = SplitProgressBarLine(value);
        CheckFields(value, {&f.Name, &f.Left, &f.Top, &f.Width, &f.Height, &f.Position});
        break;
    }
    case TDialogKey::TabBook: {
        const TTabBookFields f = SplitTabBookLine(value);
        CheckFields(value, {&f.Name, &f.Left, &f.Top, &f.Width, &f.Height, &f.Client});
        break;
    }
    default:
        SplitButtonLine(value);
        SplitEditLine(value);
        SplitListBoxLine(value);
        SplitLabelLine(value);
        SplitFontLine(value);
        SplitMainMenuLine(value);
        SplitFileBrowseLine(value);
        break;
    }
}

void CheckBodyLine(std::string_view line)
{
    const TDialogBodyLine body = ReadDialogBodyLine(line);
    if (body.EndTabBook) return;
    const std::string_view text = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (text.find('=') == std::string_view::npos) {
        FuzzCheck(body.Key == TDialogKey::Unknown, "a key on a line without \"=\"");
        return;
    }
    FuzzCheck(body.KeyText.find('=') == std::string::npos && body.KeyText + "=" + body.Value == text,
              "key, \"=\" and value are not the line");
    CheckKeyFields(body);
    const std::vector<std::string> items = SplitItemsText(ExpandItemBreaks(body.Value));
    FuzzCheck(SplitItemsText(ItemsText(items)) == items, "items written do not read back");
}

void CheckStartAndEndLines(std::string_view line)
{
    std::string endName;
    if (IsDialogEndMarkLine(line, &endName)) {
        FuzzCheck(IsDesignerDialogEndLine(line, endName), "an EndDialog> line does not end the dialog of its name");
        FuzzCheck(!IsDialogStartLine(line), "a line is both a Dialog> and an EndDialog> line");
    }
    std::string name;
    if (!IsDialogStartLine(line, &name)) return;
    const size_t close = line.find('>');
    FuzzCheck(close != std::string_view::npos && name == line.substr(close + 1), "the dialog's name is not the text after \">\"");
    IsDialogEndLine(line, name);
    IsDesignerDialogEndLine(line, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = FuzzText(data, size);
    for (const std::string_view line : FuzzLines(text)) {
        CheckBodyLine(line);
        CheckStartAndEndLines(line);
    }
    static fuzz_run::FuzzScratch scratch;
    const std::string script = "Dialog>Fuzz\r\n" + std::string(text) +
                               "\r\nEndDialog>Fuzz\r\nShow>Fuzz\r\nShow>Fuzz,R\r\nGetDialogAction>Fuzz,A\r\n"
                               "ResetDialogAction>Fuzz\r\nCloseDialog>Fuzz\r\n";
    fuzz_run::RunScript(scratch, script, [](fuzz_run::FuzzRunHost& host) {
        FuzzCheck(host.state.ActiveRuns.empty(), "a run is left in the active runs after its end");
    });
    return 0;
}
