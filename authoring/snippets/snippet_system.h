// The code snippets on the system: the disk, and the clock of the date, the tick count and the message loop.
#pragma once

#include "authoring/snippets/snippet_names.h"
#include "authoring/snippets/snippet_services.h"

class TApplication;

class TSnippetDiskFiles final : public TSnippetFileSystem {
public:
    std::optional<std::string> ReadWhole(const std::string& path, std::error_code& error) override;
    std::error_code WriteToDisk(const std::string& path, std::string_view bytes) override;
    std::error_code ReplaceOnDisk(const std::string& replacement, const std::string& target) override;
    void Remove(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    std::error_code MakeFolder(const std::string& path) override;

private:
    TDiskFileSystem disk_;
};

class TSnippetSystemClock final : public TSnippetClock {
public:
    explicit TSnippetSystemClock(TApplication& application) : application_(application) {}

    std::string Today() override;
    uint32_t Ticks() override;
    // Runs the queued messages and gives the tick count a moment to move on.
    void LetMessagesRun() override;

private:
    TApplication& application_;
};
