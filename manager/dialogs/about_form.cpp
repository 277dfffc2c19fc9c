// TfrmAbout: the grouped picture and texts in their fonts and colours, the link label, OK and Help, and the mark kept while it shows.
#include "manager/dialogs/about_form.h"

#include <shellapi.h>

#include "manager/dialogs/place_dialog.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/dialog_form.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/mark_scope.h"
#include "ui/picture.h"

namespace {

using namespace AboutFormIds;

// Builds a fixed layout of controls once, in the constructor, and then only reacts to commands
// until a modal result closes it. ShowAbout guards against a second box, creates the form on the
// stack and runs it modally. Help and the link leave the box open and go through the caller's
// callbacks, which may be empty.
constexpr char kProgramName[] = "Tavrix";

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

class TfrmAbout : public TDialogForm {
public:
    // Positions are in dialog units, converted by DialogRect, DialogX and DialogY. The controls
    // are created on this form's handle, which the base class must therefore provide first.
    TfrmAbout(TApplication& application, HWND owner, const TAboutOptions& options)
        : TDialogForm(application, {kAboutFormClass, std::string("About ") + kProgramName, owner, false}),
          options_(options),
          titleFont_(KeepFont(CreateFontVariant(Font(), {200, false, true, false}))),
          italicFont_(KeepFont(CreateFontVariant(Font(), {100, false, true, false}))),
          linkFont_(KeepFont(CreateFontVariant(Font(), {100, true, false, true}))),
          grpAbout_(Handle(), grpAbout, "", DialogRect(8, 4, 224, 130), Font()),
          imgProgram_(Handle(), imgProgram, {DialogX(16), DialogY(16)}, application.Icon()),
          lblTitle_(Handle(), lblTitle, std::string(kProgramName) + " ", DialogRect(56, 12, 168, 20), titleFont_),
          lblVersion_(Handle(), lblVersion, ProgramVersionLine(), DialogRect(56, 34, 168, 10), Font()),
          lblSystems_(Handle(), lblSystems, "Windows 98/Me/NT/2000/XP/2003/Vista", DialogRect(56, 46, 168, 10),
                      italicFont_),
          lblMS_(Handle(), lblMS, std::string(" ") + "With Microsoft Visual Basic Scripting Edition",
                 DialogRect(16, 64, 208, 10), Font()),
          lblCopyright_(Handle(), lblCopyright, "Copyright (C) 1997-2008 Pelwor Software.  All rights reserved.",
                        DialogRect(16, 80, 208, 10), Font()),
          lblPurpose_(Handle(), lblPurpose, "Records, writes and runs macros that do your Windows work for you.",
                      DialogRect(16, 92, 208, 10), Font()),
          Label6_(Handle(), Label6, options.HomePage, DialogRect(16, 110, 208, 10), linkFont_,
                  {TLabelAlignment::Left, true}),
          btnAgree_(Handle(), btnAgree, "&OK", DialogRect(66, 142, 50, 14), Font(), true),
          btnHelp_(Handle(), btnHelp, "Help", DialogRect(124, 142, 50, 14), Font())
    {
        SetLabelColor(lblTitle_.Handle(), kNavy);
        SetLabelColor(lblSystems_.Handle(), kNavy);
        SetLabelColor(Label6_.Handle(), kLinkBlue);
        SetHandCursor(Label6_.Handle());
        SetDefaultButton(btnAgree);
        // The size leaves 8 units beyond the group box (8 + 224 = 232 of 240) and below the
        // buttons (142 + 14 = 156 of 164). The buttons are centred: 66 units lie left of OK and
        // right of Help.
        SetClientSize(DialogX(240), DialogY(164));
        // Comes last, when every control exists with its English text.
        TranslateForm(*this);
    }

protected:
    void OnModalShown() override { ::SetFocus(btnAgree_.Handle()); }

    void OnCommand(int id, int code) override
    {
        // btnAgree is IDOK, so OK and Cancel both end the modal loop, each with its own id as the
        // result.
        if (id == btnAgree || id == IDCANCEL) SetModalResult(id);
        if (id == btnHelp && options_.ShowHelp) options_.ShowHelp(kAboutHelpTopic);
        // A static control also notifies of other events, such as double clicks, so the code is
        // checked as well as the id.
        if (id == Label6 && code == STN_CLICKED && options_.OpenHomePage) options_.OpenHomePage();
    }

private:
    // Held by reference: the caller's options must live until the modal loop has ended, as they do
    // in ShowAbout.
    const TAboutOptions& options_;
    // Members are initialised in the order of declaration, so the fonts must stay above the labels
    // that are created with them.
    HFONT titleFont_;
    HFONT italicFont_;
    HFONT linkFont_;
    TGroupBox grpAbout_;
    TPicture imgProgram_;
    TLabel lblTitle_;
    TLabel lblVersion_;
    TLabel lblSystems_;
    TLabel lblMS_;
    TLabel lblCopyright_;
    TLabel lblPurpose_;
    TLabel Label6_;
    TButton btnAgree_;
    TButton btnHelp_;
};

} // namespace

void OpenWithShell(const std::string& url)
{
    ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowAbout(TApplication& application, HWND owner, HWND mainWindow, bool& aboutShowing,
               const TAboutOptions& options)
{
    // The modal loop keeps handling messages, so the command for this box can arrive again while
    // it is up.
    if (aboutShowing) return;
    // Set before the form is built and declared before it, so the mark is cleared only after the
    // form is destroyed, even when an exception leaves the function.
    TMarkScope mark(aboutShowing);
    TfrmAbout form(application, owner, options);
    ShowPlacedModal(form, owner, mainWindow);
}
