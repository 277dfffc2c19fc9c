// TfrmEditor's two faces for the debugger: the window as the properties dialog's debugger works it (TDebugView) and as the editor's debugger actions work it (TFrontWindow).
#pragma once

#include "authoring/editor/editor_window.h"

// Both classes hold no state but a reference to the editor, and pass each call on to its memo,
// watch list, actions, settings or dialog. TfrmEditor::MakeDebugger creates them, and the editor
// keeps them. Changes to the memo's text go through ChangeUntracked, which lifts the read-only
// state of a run for the change and then puts it and the modified flag back.
class TfrmEditor::TDebugView final : public TDebugEditorView {
public:
    explicit TDebugView(TfrmEditor& editor) : editor_(editor) {}

    intptr_t Window() const override;
    int32_t LineCount() const override;
    std::string Line(int32_t index) const override;
    std::string Text() const override;
    void SpliceLines(int32_t index, const std::vector<std::string>& lines) override;
    void RestoreText(const std::string& text) override;
    void PutCaretAtLineStart(int32_t index) override;
    int32_t FirstVisibleLine() const override;
    int32_t LastVisibleLine() const override;
    void ScrollLines(int32_t lines) override;
    std::vector<std::string> WatchItems() const override;
    int32_t WatchTopIndex() const override;
    void SetWatchItems(const std::vector<std::string>& items) override;
    void SetWatchTopIndex(int32_t index) override;
    // Switching off clears the marker only if it still stands at `index`: off for 5 leaves a
    // marker at 8 alone.
    void SetLineMarker(int32_t index, bool on) override;
    bool RefocusOn() const override;
    void EnableRun() override;
    void EndDebugging(bool wordWrap) override;
    std::string DebugFile() const override;

private:
    TfrmEditor& editor_;
};

class TfrmEditor::TFrontWindow final : public TDebugFrontWindow {
public:
    explicit TFrontWindow(TfrmEditor& editor) : editor_(editor) {}

    int32_t LineCount() const override;
    std::string Line(int32_t index) const override;
    std::string Text() const override;
    int32_t InsertionLine() const override;
    void TakeInsertionLine() override;
    void CaretToStart() override;
    void SuspendWordWrap() override;
    // Reads the stored word wrap setting anew, whereas TDebugView::EndDebugging is handed the
    // value.
    void ResumeWordWrap() override;
    void BeginDebugging() override;
    bool ResetEnabled() const override;
    void EnableRunActions(bool reset, bool trace, bool run) override;
    void EnableStepOver(bool enabled) override;
    bool RunFromTop() const override;
    bool RefocusOn() const override;
    bool WatchOnStep() const override;
    void ShowWatchList() override;
    void FitWatchScrollWidth() override;
    std::string DebugFile() const override;
    std::string TempFolder() const override;
    std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) override;
    std::string MacroName() const override;
    intptr_t Window() const override;
    intptr_t DialogWindow() const override;
    bool OtherModalFormActive() const override;
    // Unlike the debugger's splices, this insert can be undone.
    void InsertLineBelowCaret(std::string_view text) override;

private:
    TfrmEditor& editor_;
};
