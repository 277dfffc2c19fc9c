// A fresh folder under the system's temporary folder for a benchmark's files, removed with them.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class BenchFolder {
public:
    explicit BenchFolder(const std::string& prefix)
    {
        std::mt19937 random(std::random_device{}());
        do path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
