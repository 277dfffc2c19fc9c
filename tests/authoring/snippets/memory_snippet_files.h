// The snippets' disk in memory, noting every path read and removed, with a clock whose tick count moves only while messages run, and boxes answered from lists.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "authoring/snippets/snippet_names.h"
#include "authoring/snippets/snippet_services.h"
#include "tests/manager/library/memory_file_system.h"

class TMemorySnippetFiles final : public TSnippetFileSystem {
public:
    TMemoryFileSystem Disk;
    std::set<std::string> Folders;
    std::vector<std::string> Reads;
    std::vector<std::string> Removals;

    std::optional<std::string> ReadWhole(const std::string& path, std::error_code& error) override
    {
        Reads.push_back(path);
        return Disk.ReadWhole(path, error);
    }
    std::error_code WriteToDisk(const std::string& path, std::string_view bytes) override
    {
        return Disk.WriteToDisk(path, bytes);
    }
    std::error_code ReplaceOnDisk(const std::string& replacement, const std::string& target) override
    {
        return Disk.ReplaceOnDisk(replacement, target);
    }
    void Remove(const std::string& path) override
    {
        Removals.push_back(path);
        Disk.Remove(path);
    }
    bool FileExists(const std::string& path) override { return Disk.Files.count(path) != 0; }
    std::error_code MakeFolder(const std::string& path) override
    {
        Folders.insert(path);
        return {};
    }
};

// A clock stopped in one millisecond until the messages run.
class TStoppedClock final : public TSnippetClock {
public:
    uint32_t Now = 5000;
    int MessageRuns = 0;

    std::string Today() override { return "20261217"; }
    uint32_t Ticks() override { return Now; }
    void LetMessagesRun() override
    {
        ++MessageRuns;
        ++Now;
    }
};

// Answers each box from its list (a box whose list is used up is cancelled, or answered No) and
// notes what every box showed, one line each: "ask Caption|Prompt|Default", "info Text",
// "error Text", "question Text", "new Name", "edit Name|Text".
class TScriptedPrompts final : public TSnippetPrompts {
public:
    std::deque<std::optional<std::string>> Texts;
    std::deque<bool> Answers;
    std::deque<std::optional<std::string>> SnippetTexts;
    std::vector<std::string> Seen;

    std::optional<std::string> AskForText(const TTextRequest& request) override
    {
        Seen.push_back("ask " + request.Caption + "|" + request.Prompt + "|" + request.Default);
        return Next(Texts);
    }
    void ShowInformation(const std::string& text) override { Seen.push_back("info " + text); }
    void ShowError(const std::string& text) override { Seen.push_back("error " + text); }
    bool AskYesNo(const std::string& question) override
    {
        Seen.push_back("question " + question);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::optional<std::string> EditNewSnippet(const std::string& name) override
    {
        Seen.push_back("new " + name);
        return Next(SnippetTexts);
    }
    std::optional<std::string> EditSnippet(const std::string& name, const std::string& text) override
    {
        Seen.push_back("edit " + name + "|" + text);
        return Next(SnippetTexts);
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers)
    {
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
