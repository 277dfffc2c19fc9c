// The control command family: pressing buttons, reading and setting check boxes and control texts, pointing at controls and toolbar buttons, and choosing menu commands of other programs' windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CommandDispatcher;
struct TRunContext;

namespace control_commands {

// GetControlText's results when the window, or any control of the class, is missing.
inline constexpr const char* kNoSuchWindowResult = "##NOSUCHWINDOW##";
inline constexpr const char* kNoSuchObjectResult = "##NOSUCHOBJECT##";

// ---- Rules that need no Windows header ----

// Whether a control's text names the caption: the text without its leading and trailing blanks and
// control characters equals the caption exactly, letter case and accelerator "&" included (the
// caption itself is taken as it is).
bool CaptionMatches(std::string_view controlText, std::string_view caption);

// What the class selection found among a window's descendants.
enum class TClassOutcome {
    NoneTakesPart,    // no entry begins with the class argument
    IndexNotReached,  // some do, but not as many as the index (or the index is below 1)
    Selected,
};

struct TClassSelection {
    TClassOutcome Outcome = TClassOutcome::NoneTakesPart;
    size_t Position = 0;  // the selected descendant, in enumeration order
    std::string Rest;     // its entry after as many characters as the class argument has
};

// The class selection over the entries of a window's descendants, in enumeration order. Each entry
// is a descendant's class name followed by its text (`entryText` of its position: its window text,
// or its handle); an entry takes part when it begins with the class argument (case-sensitive), and
// the taking-part entries count from 1. A text is asked for only where the class name alone cannot
// tell whether the entry takes part, and for the entry selected, so that no text of a control
// beyond it is read for nothing.
TClassSelection SelectClassEntry(const std::vector<std::string>& classNames, std::string_view classArgument,
                                 int32_t index, const std::function<std::string(size_t)>& entryText);

// Whether the rest of a handle entry (class name and handle, after as many characters as the class
// argument has) names the control the entry was made of: only when it reads as that control's own
// handle. A class argument that stops short of a class name's trailing digits, or runs into the
// handle's digits ("Edit1" on an "Edit" control), leaves some other number there.
bool RestIsOwnHandle(std::string_view rest, int32_t handle);

// A menu item: the menu it is in and its position there.
struct TMenuChoice {
    uintptr_t Menu = 0;
    int32_t Position = 0;
};

// The walk from the menu bar through the positions (asked for in turn, only as the walk uses them):
// a position whose item opens a submenu (`subMenuOf` gives it, or 0 for an item that opens none)
// makes that submenu current; the first position that does not is the item chosen, in the current
// menu, and the positions after it are ignored. When every position names a submenu, the last one
// is taken once more inside the last submenu reached.
TMenuChoice WalkMenu(uintptr_t menuBar, size_t positionCount, const std::function<int32_t(size_t)>& positionAt,
                     const std::function<uintptr_t(uintptr_t menu, int32_t position)>& subMenuOf);

#ifdef _WIN32
// ---- Commands on the windows of other programs ----
// A window piece is a title searched in the WF_TYPE mode; all but PushButton and MouseOver take a
// decimal window handle instead while WIN_USEHANDLE is "1". Every message to a control goes through
// the desktop's window messenger: a hung control, or one that takes longer than it allows, answers
// nothing (read as 0 or an empty text) and the run goes on. None of these commands shows a box.

// PushButton>window title,caption: BM_CLICK to the first descendant whose text matches the caption.
void PushButton(TRunContext& ctx, const std::string& argument, int32_t extra);
// MouseOver>window title,caption: the pointer on the centre of the first descendant that matches.
void MouseOver(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetCheckBox>window,caption,result variable: the match's BM_GETCHECK answer (0 off, 1 on, 2
// indeterminate); "-1" when the window or the control is missing. The rest after the window is
// resolved as a whole, then cut; the caption is resolved once more, the variable name is not.
void GetCheckBox(TRunContext& ctx, const std::string& argument, int32_t extra);
// SetCheckBox>window,caption,state: BM_SETCHECK on the match, checked when the state is "TRUE" in
// any letter case, else unchecked. Resolved and cut as GetCheckBox.
void SetCheckBox(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetControlText>window,class,index,result variable: the text of the index-th control (from 1) of
// the class selection; kNoSuchWindowResult, kNoSuchObjectResult, or the variable left as it was
// when fewer controls take part than the index. The window piece is resolved twice.
void GetControlText(TRunContext& ctx, const std::string& argument, int32_t extra);
// SetControlText>window,class,index,text: WM_SETTEXT with the text to the index-th control of the
// class selection over the class names followed by the handles.
void SetControlText(TRunContext& ctx, const std::string& argument, int32_t extra);
// Toolbar>window,toolbar index,button index (both from 0): the pointer on the centre of the button
// of the index-th descendant of class "ToolbarWindow32"; no click.
void Toolbar(TRunContext& ctx, const std::string& argument, int32_t extra);
// SelectMenu>window,position,position,...: posts the WM_COMMAND of the menu item that WalkMenu
// chooses in the window's menu bar; an item that is not there, or opens a submenu, posts nothing.
void SelectMenu(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds PUS, MVR, CBX, SBX, GCT, SCT, TOO, TBR, SEL and MNU.
void Bind(CommandDispatcher& dispatcher);
#endif

} // namespace control_commands
