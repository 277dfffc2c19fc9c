// What the code snippets ask of the rest of the program: the disk, the boxes and the snippet text window.
#pragma once

#include <optional>
#include <string>
#include <system_error>

#include "manager/library/safe_save.h"

// Whole-file reads, replaces and removals (the safe save's steps), and the two looks at the disk that
// making a snippet file needs.
class TSnippetFileSystem : public TSaveFileSystem {
public:
    // True when a file or a folder of that path is there.
    virtual bool FileExists(const std::string& path) = 0;
    // Makes the folder when it is not there.
    virtual std::error_code MakeFolder(const std::string& path) = 0;
};

struct TTextRequest {
    std::string Caption;
    std::string Prompt;
    std::string Default;
};

class TSnippetPrompts {
public:
    virtual ~TSnippetPrompts() = default;
    // The input box; none when cancelled.
    virtual std::optional<std::string> AskForText(const TTextRequest& request) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The snippet text window of a new snippet, captioned with its name: the text at "Save", none at
    // "&Cancel", after which the window keeps its text for the next new snippet.
    virtual std::optional<std::string> EditNewSnippet(const std::string& name) = 0;
    // The snippet text window over a snippet's text: the text at "Save", none at "&Cancel".
    virtual std::optional<std::string> EditSnippet(const std::string& name, const std::string& text) = 0;
};
