// TfrmCodeBuilder: the code builder's window: the command's title line, one row per parameter and per option variable in the scroll box, the Capture, help, Insert and Cancel buttons; and its control ids for the tests and the test kit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "manager/code_builder/builder_rules.h"
#include "ui/dialog_form.h"

class TScrollBox;

inline constexpr char kCodeBuilderFormClass[] = "TfrmCodeBuilder";
inline constexpr char kCodeBuilderCaption[] = "Code Builder";

// The builder's outer width, held while its height may change, and the client height it starts with.
inline constexpr int kCodeBuilderWidth = 521;
inline constexpr int kCodeBuilderClientHeight = 257;

// Control ids of TfrmCodeBuilder. The rows' controls are numbered as their names are: parameter n from 1
// (Label(0) is the "No parameters required." text), option k from 1 in the order of the option rows.
// They are children of the scroll box `sb`; the others are children of the form.
namespace CodeBuilderIds {
inline constexpr int lblFuncName = 101;
inline constexpr int btnCapture = 102;
inline constexpr int sb = 103;
inline constexpr int btnHelp = 104;
inline constexpr int btnInsert = IDOK;
inline constexpr int btnCancel = IDCANCEL;
inline constexpr int kRowIdBlock = 100;
constexpr int Label(int n) { return 1000 + n; }     // the parameter's caption
constexpr int Edit(int n) { return 1100 + n; }      // its input: a text box or a drop-down box
constexpr int Button(int n) { return 1200 + n; }    // "Browse..." or "Refresh"
inline constexpr int SepLabel0 = 1300;              // "Option Variables:"
constexpr int CheckBox(int k) { return 1400 + k; }  // the option's check box
constexpr int ComboBox(int k) { return 1500 + k; }  // its list, or its text box for a text option
constexpr int OptName(int k) { return 1600 + k; }   // "(" variable ")"
} // namespace CodeBuilderIds

static_assert(kMaxCommandFields < CodeBuilderIds::kRowIdBlock && kMaxCommandOptions < CodeBuilderIds::kRowIdBlock,
              "every row's ids stay inside their block");

// What the builder's buttons call on.
struct TCodeBuilderFormEvents {
    // F1 and "Command Reference (F1)": help for the command's keyword.
    std::function<void(const std::string& keyword)> Help;
    // "Capture...": the image capture tool owned by the builder's window.
    std::function<void(HWND owner)> Capture;
};

class TfrmCodeBuilder final : public TDialogForm {
public:
    TfrmCodeBuilder(TApplication& application, HWND owner, TCodeBuilderFormEvents events);
    ~TfrmCodeBuilder() override;

    // lblFuncName: the command, ": " and its description.
    void SetTitle(const std::string& title);
    std::string Title() const;
    // btnInsert becomes "Update": an existing line is being edited.
    void SetUpdating();
    void ShowCapture();

    // The rows, top down. AddParm's input starts with the definition's Default.
    void AddParm(const TParameterDefinition& parameter);
    void AddStatic(const std::string& text);
    void AddSep(const std::string& text);
    void AddOpt(const TOptionDefinition& option);
    // Shows the scroll bar the rows need.
    void RowsAdded();

    // Shows the builder modally at (left, top), moved into the work area of that point's monitor, with
    // the outer height `height` when it is above 0; the modal result.
    int ShowAt(int left, int top, int height);
    // The outer height.
    int Height() const;

    // What the user left in the rows.
    std::vector<std::string> ParameterTexts() const;
    std::vector<TOptionRowState> OptionStates() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id, int code) override;
    void OnModalShown() override;

private:
    struct TParameterRow;
    struct TOptionRow;

    void Layout();
    void HoldWidth(MINMAXINFO& limits) const;
    int SmallestHeight() const;
    bool PreviewKey(const MSG& message);
    void RowCommand(int id, int code);
    void Browse(TParameterRow& row);
    void Help();
    int NextRowTop();

    TCodeBuilderFormEvents events_;
    int hookId_ = 0;
    HWND lblFuncName_ = nullptr;
    HWND btnCapture_ = nullptr;
    HWND btnHelp_ = nullptr;
    HWND btnInsert_ = nullptr;
    HWND btnCancel_ = nullptr;
    std::unique_ptr<TScrollBox> sb_;
    // The rows go before the scroll box that holds their windows.
    std::vector<std::unique_ptr<TParameterRow>> parameters_;
    std::vector<std::unique_ptr<TOptionRow>> options_;
    int rowTop_;
};
