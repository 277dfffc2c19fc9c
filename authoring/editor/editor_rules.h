// The script editor's rules that need no window: the backup rotation's plan, the paste rules, trailing blanks, block comments, the caption, the caret panel, the save reminder, the start's file, the favourites file and the panes' settings (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Backups on save.

// One step of the rotation, run in order; each one acts only when its source exists (Delete: when
// `From` exists). Copy replaces `To`.
struct TBackupStep {
    enum class TKind { Delete, Move, Copy };
    TKind Kind;
    std::string From;
    std::string To;  // empty for Delete

    bool operator==(const TBackupStep&) const = default;
};

// The path without the file name's extension ("C:\a.b\x.scp" -> "C:\a.b\x"; a dot in a folder's name
// is no extension).
std::string BackupBase(const std::string& path);
// base.003 deleted, base.002 -> base.003, base.001 -> base.002, the file copied to base.001.
std::vector<TBackupStep> BackupRotationPlan(const std::string& path);

// ---- Paste and load.

// Lines longer than this do not wrap well: pasting one switches word wrap off.
inline constexpr size_t kLongLine = 2047;

// The text's lines (CR LF, CR or LF end a line; the breaks are not part of the lines).
std::vector<std::string_view> TextLines(std::string_view text);
// Some line of the text is longer than kLongLine (the paste rule).
bool HasLineLongerThanLimit(std::string_view text);
// Some line is exactly kLongLine long (the rule when the editor shows the dialog's script).
bool HasLineOfLimitLength(const std::vector<std::string>& lines);
// Text copied from a web page: when every non-empty line ends with a blank, the text with one trailing
// blank taken off each of those lines (line breaks kept as they are); otherwise none (nothing to trim).
std::optional<std::string> TrimWebPageBlanks(std::string_view text);

// ---- Editing rules.

struct TCaretPlace {
    int32_t Line = 0;    // from 0
    int32_t Column = 0;  // bytes from the line's start

    bool operator==(const TCaretPlace&) const = default;
};

// Every line without its trailing characters of codes up to 32; the caret stays on its line, no
// further right than the line's new end.
struct TTrimmedLines {
    std::vector<std::string> Lines;
    TCaretPlace Caret;
};
TTrimmedLines RemoveTrailingSpaces(std::vector<std::string> lines, TCaretPlace caret);

// The selection enclosed in a block comment: "/*", a line break, the selection, a line break, "*/".
std::string BlockCommented(std::string_view selection);

// The help keyword for the caret: the command of its line (the name before ">"), else the word around
// `column` (letters, digits and "_"); empty when there is neither.
std::string HelpKeyword(std::string_view line, int32_t column);

// ---- What the window shows.

// "Editor - " and the macro's name or the file's path ("Editor - " alone for none).
std::string EditorCaption(std::string_view nameOrPath);
// The caret panel: the line from 1, a comma, the column from 0 ("1,0" at the start).
std::string CaretPanelText(TCaretPlace caret);
// The save reminder beside the visible properties dialog, naming the backup copy when there is one.
std::string SaveReminderText(const std::optional<std::string>& backupPath);
// The warning when the hidden dialog's script could not be written.
std::string SaveFailedText();

// The file dialogs' filters ("name (pattern)|pattern|...").
std::string SaveAsFilter();
std::string OpenFilter();
// Import Bitmap Data's: bitmap files, then all files.
std::string BitmapFilter();
// The message for a picture file Import Bitmap Data cannot take, with the reason.
std::string CannotImportPictureText(std::string_view path, std::string_view reason);
// A path the Save As step writes as rich text (ends with ".RTF", any case).
bool IsRichTextPath(std::string_view path);

// ---- Settings and the start.

// "1" shows all characters / wraps words; anything else does not.
bool SettingIsOne(std::string_view text);
// A boolean text ("-1", "1", "True" on; "0", "False" off, any case); none for empty or other text.
std::optional<bool> BooleanText(std::string_view text);
inline constexpr char kBackupOn[] = "-1";
inline constexpr char kBackupOff[] = "0";

// The editor-only start: the first parameter is exactly "-EDITOR"; the rest joined with single blanks
// names the file (none when there is no rest).
bool IsEditorOnlyStart(const std::vector<std::string>& parameters);
std::optional<std::string> EditorStartFile(const std::vector<std::string>& parameters);

// ---- Favourites: the file "favorites" of the data folder, one palette command per line.

inline constexpr char kFavoritesFileName[] = "favorites";

// The favourites the file's text names, in file order: its lines (CR LF, CR or LF end one) that hold
// more than blanks, without their outer blanks.
std::vector<std::string> FavoritesOf(std::string_view fileText);
// The file's text with `command` added as its last line: the text kept as it is (a line break put
// after its last line when it has none), then the command and CR LF. A command already there is added
// again.
std::string WithFavoriteAdded(std::string_view fileText, std::string_view command);
// The file's text for these favourites, each followed by CR LF (empty for none).
std::string FavoritesText(const std::vector<std::string>& favorites);
// The palette's order of the favourites: by text, letter case not counting; equal texts keep their order.
std::vector<std::string> SortedFavorites(std::vector<std::string> favorites);

// ---- The panes.

// The builder pane's width at first, and when it is shown again after it was dragged to nothing.
inline constexpr int kBuilderPaneWidth = 249;
// ShowBuilderPane and ShowQuickHelp: "0" hides the pane, any other value or none shows it.
bool PaneSettingShows(std::string_view text);
inline constexpr char kPaneShown[] = "-1";
inline constexpr char kPaneHidden[] = "0";
// The pane's width as it is shown again: its last width, or kBuilderPaneWidth when the splitter stands
// at the window's left edge.
int ShownPaneWidth(int splitter);
