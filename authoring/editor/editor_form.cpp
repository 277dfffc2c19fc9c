// MakeScriptEditor: the script editor window TfrmEditor as the properties dialog and the program see it.
#include "authoring/editor/editor_form.h"

#include "authoring/editor/editor_window.h"

namespace {

// Adapts the editor window to the interface the properties dialog works with, by passing each call
// straight to the window. The window is a member, so it lives exactly as long as this object, and
// closing it does not end the object.
class TScriptEditor final : public TMacroScriptEditor {
public:
    explicit TScriptEditor(const TMacroEditorServices& services) : window_(services) {}

    void OpenForMacro() override { window_.OpenForMacro(); }
    void OpenAlone(const std::string& path) override { window_.OpenAlone(path); }
    HWND Handle() const override { return window_.Handle(); }
    bool Visible() const override { return window_.Visible(); }
    void FocusVisible() override { window_.FocusVisible(); }
    std::string Text() const override { return window_.Text(); }
    // False means that the window stayed open, for instance during a debug run or after Cancel.
    bool Close() override { return window_.CloseWindow(); }
    TDebugEditorView& DebugView() override { return window_.DebugView(); }

private:
    TfrmEditor window_;
};

} // namespace

std::unique_ptr<TMacroScriptEditor> MakeScriptEditor(const TMacroEditorServices& services)
{
    return std::make_unique<TScriptEditor>(services);
}
