// TDialogDesigner: the dialog designer's two windows, the tool window TfrmToolForm and the design form TfrmDesign below it, made once for the editor that owns them and shown beside it; the script text travels to and from them only through the clipboard.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class TApplication;
class TSettingsStore;

struct TDialogDesignerContext {
    TApplication& Application;
    TSettingsStore& Settings;
    // The owner of both windows (the editor window).
    std::function<HWND()> Owner;
};

class TDialogDesigner {
public:
    explicit TDialogDesigner(TDialogDesignerContext context);
    ~TDialogDesigner();
    TDialogDesigner(const TDialogDesigner&) = delete;
    TDialogDesigner& operator=(const TDialogDesigner&) = delete;

    // Shows the tool window at (left, top) and the design form directly below it (the tool window's
    // width, 250 pixels high), beside the owner, not modally. `scriptLines` replaces the tool window's
    // script copy (kept in memory only), in which picture marker lines are looked up. The designer loads
    // the clipboard's dialog block itself as it shows.
    void Show(int left, int top, std::vector<std::string> scriptLines);
    bool Visible() const;
    // The tool window's and the design form's windows (nullptr before the first Show).
    HWND ToolWindow() const;
    HWND DesignWindow() const;

private:
    struct TWindows;
    TDialogDesignerContext context_;
    std::unique_ptr<TWindows> windows_;
};
