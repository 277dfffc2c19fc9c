// MakeScriptEditor: the factory of the script editor window TfrmEditor.
#include "authoring/editor/editor_form.h"

namespace {

// Stands until the window is built: shows nothing and holds no text.
class TPendingEditor final : public TMacroScriptEditor {
public:
    void OpenForMacro() override {}
    void OpenAlone(const std::string&) override {}
    HWND Handle() const override { return nullptr; }
    bool Visible() const override { return false; }
    void FocusVisible() override {}
    std::string Text() const override { return {}; }
    bool Close() override { return true; }
};

} // namespace

std::unique_ptr<TMacroScriptEditor> MakeScriptEditor(const TMacroEditorServices&)
{
    return std::make_unique<TPendingEditor>();
}
