// TfrmToolForm: the dialog designer's tool window "Dialog Designer": load from and save to the clipboard, the editing tools, the component palette, the grid and the pin; it owns the design form and the design it shows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/designer/design_form.h"
#include "authoring/designer/design_pictures.h"
#include "authoring/designer/design_surface.h"
#include "manager/dialogs/dialog_buttons.h"
#include "ui/form.h"
#include "ui/message_dialog.h"
#include "ui/handles.h"
#include "ui/popup_menu.h"

class TAlignmentPalette;
class TSettingsStore;

class TfrmToolForm : public TForm {
public:
    TfrmToolForm(TApplication& application, TSettingsStore& settings, HWND owner);
    ~TfrmToolForm() override;

    // Shows the tool window at (left, top) with the design form below it, takes the script copy and
    // loads the clipboard's block without a word.
    void ShowAt(int left, int top, std::vector<std::string> scriptLines);
    HWND DesignWindow() const;
    const TDesignSurface& Surface() const { return surface_; }

    // The buttons' actions. `quiet` loads and saves show no message and ask nothing. A load returns
    // whether it replaced the design with the clipboard's block.
    bool LoadFromClipboard(bool quiet);
    void SaveToClipboard(bool quiet);
    void CutSelection();
    void CopySelection();
    void PasteSelection();
    void DeleteSelection();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct TPaletteButton {
        HWND Handle = nullptr;
        std::optional<TDialogControlKind> Kind;
        int Page = 0;
    };

    void CreateControls();
    void CreateToolButtons();
    void CreatePalette();
    void CreateMenu();
    HWND AddButton(int id, const std::string& caption, const std::string& hint, RECT bounds, DWORD style);
    void AddTooltip(HWND control, const std::string& hint);
    void MakeDesignForm();
    void PlaceDesignForm();
    void ApplyLoadedPlace();
    bool Command(WORD id, WORD code);
    void DrawButton(const DRAWITEMSTRUCT& item);
    void ShowPalettePage(int page);
    void PaletteClick(const TPaletteButton& button);
    void SyncPalette();
    void UpdateButtons();
    void Modified();
    void ToggleLock();
    void OpenProperties();
    void OpenControlProperties(TControlId id);
    void OpenDialogProperties();
    void OpenPageProperties(TControlId book);
    void PopupMenu(POINT at);
    void PinChanged();
    void FollowTool();
    void FollowDesign();
    void ApplyGrid();
    void Align();
    void Size();
    void TabOrder();
    void AlignPalette();
    void AfterSurfaceEdit();
    bool Enabled(int id) const;
    int Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons);
    void Inform(const std::string& text);
    std::string EditorText() const;

    TSettingsStore& settings_;
    TDesignSurface surface_;
    std::vector<std::string> scriptCopy_;
    TDesignPictures pictures_{scriptCopy_};  // before the design form, which paints with it
    std::unique_ptr<TfrmDesign> design_;
    TFontHandle font_;
    TFontHandle smallFont_;
    TWindowHandle tooltip_;
    HWND palette_ = nullptr;
    std::vector<TPaletteButton> paletteButtons_;
    HWND pin_ = nullptr;
    HWND snap_ = nullptr;
    HWND grid_ = nullptr;
    bool lockDown_ = false;
    bool following_ = false;
    TPopupMenu menu_;
    std::unique_ptr<TAlignmentPalette> alignPalette_;
};
