// The code builder's entry: TfrmCodeBuilder shown modally for one palette command, built from its definition in the data folder's "comdef.ini", and the editing of an existing script line with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

class TApplication;
class TCommandDefinitions;
class TScriptMemo;
class TTimer;

// The command definitions file at `path` as it is now; none (no sections, no lines) when the path is
// empty or the file is missing or unreadable.
TCommandDefinitions ReadCommandDefinitions(const std::string& path);

struct TCodeBuilderContext {
    TApplication& Application;
    // The data folder's "comdef.ini": opened for each use, and where the builder's height is kept.
    std::string DefinitionsPath;
    // The builder's owner.
    std::function<HWND()> Owner;
    // Help for a command's keyword; unset: no help.
    std::function<void(const std::string& keyword)> ShowHelp;
    // The image capture tool, owned by the builder's window; unset: no "Capture..." button.
    std::function<void(HWND owner)> OpenCaptureTool;
};

class TCodeBuilder {
public:
    explicit TCodeBuilder(TCodeBuilderContext context);
    ~TCodeBuilder();
    TCodeBuilder(const TCodeBuilder&) = delete;
    TCodeBuilder& operator=(const TCodeBuilder&) = delete;

    // DoCodeBuilder: the builder for the palette command `command` at the screen point (left, top),
    // its rows filled from `existingParameters` (the text after ">" of a line being edited; empty for a
    // new line). The built text (option lines, then the command); empty when cancelled, when the
    // command has no section, or while another builder call runs.
    std::string Build(const std::string& command, int left, int top, const std::string& existingParameters);
    bool Running() const { return running_; }
    const std::string& DefinitionsPath() const { return context_.DefinitionsPath; }

private:
    // Help for the keyword, then Enter for the help window once it is there.
    void Help(const std::string& keyword);

    TCodeBuilderContext context_;
    bool running_ = false;
    // The wait for the help window outlives the builder's window that asked for help.
    std::unique_ptr<TTimer> helpWait_;
};

// Rebuilds line `line` of the memo with the builder at (left, top): the command's palette row found
// with letter case not counting, or else the row of the section the definitions' abbreviations give the
// command word (none: nothing happens); a non-empty result takes the line's place, each of its lines
// after the line's indentation, as one undo step.
void EditLineInCodeBuilder(TCodeBuilder& builder, TScriptMemo& memo, int32_t line, int left, int top);
