// Files in memory behind the safe save's file-system steps, with a failure or a power cut at a chosen write step.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "manager/library/safe_save.h"

class TMemoryFileSystem final : public TSaveFileSystem {
public:
    // How the chosen write step ends: it fails and the steps after it work (the save tidies up), or the
    // power goes: a write puts only its first half on disk, and nothing after it happens.
    enum class TBreak { Failure, PowerCut };

    std::map<std::string, std::string> Files;
    std::set<std::string> Unreadable;

    // The write steps (writes and replaces) numbered from 0; `step` is the one that breaks.
    void BreakAt(int32_t step, TBreak kind)
    {
        breakAt_ = step;
        kind_ = kind;
    }
    // The write steps taken so far.
    int32_t Steps() const { return steps_; }

    std::optional<std::string> ReadWhole(const std::string& path, std::error_code& error) override
    {
        error.clear();
        if (powerCut_ || Unreadable.count(path) != 0) {
            error = std::make_error_code(std::errc::io_error);
            return std::nullopt;
        }
        const auto file = Files.find(path);
        if (file == Files.end()) return std::nullopt;
        return file->second;
    }

    std::error_code WriteToDisk(const std::string& path, std::string_view bytes) override
    {
        const TStep step = Take();
        if (step == TStep::Breaks && kind_ == TBreak::PowerCut) Files[path] = std::string(bytes.substr(0, bytes.size() / 2));
        if (step != TStep::Works) return std::make_error_code(std::errc::no_space_on_device);
        Files[path] = std::string(bytes);
        return {};
    }

    std::error_code ReplaceOnDisk(const std::string& replacement, const std::string& target) override
    {
        if (Take() != TStep::Works) return std::make_error_code(std::errc::io_error);
        const auto file = Files.find(replacement);
        if (file == Files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
        Files[target] = std::move(file->second);
        Files.erase(replacement);
        return {};
    }

    void Remove(const std::string& path) override
    {
        if (!powerCut_) Files.erase(path);
    }

private:
    // How the write step now taken goes: after a power cut no step has any effect.
    enum class TStep { Works, Breaks, AfterPowerCut };
    TStep Take()
    {
        if (powerCut_) return TStep::AfterPowerCut;
        if (steps_++ != breakAt_) return TStep::Works;
        powerCut_ = kind_ == TBreak::PowerCut;
        return TStep::Breaks;
    }

    int32_t breakAt_ = -1;
    TBreak kind_ = TBreak::Failure;
    int32_t steps_ = 0;
    bool powerCut_ = false;
};
