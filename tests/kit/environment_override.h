// An environment variable of the test process set for one scope (children started meanwhile inherit it) and
// put back as it was when the scope ends.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <windows.h>

class TEnvironmentOverride {
public:
    TEnvironmentOverride(std::string name, const std::string& value) : name_(std::move(name))
    {
        const DWORD size = ::GetEnvironmentVariableA(name_.c_str(), nullptr, 0);
        if (size > 0) {
            std::string old(size, '\0');
            old.resize(::GetEnvironmentVariableA(name_.c_str(), old.data(), size));
            previous_ = old;
        }
        ::SetEnvironmentVariableA(name_.c_str(), value.c_str());
    }
    ~TEnvironmentOverride() { ::SetEnvironmentVariableA(name_.c_str(), previous_ ? previous_->c_str() : nullptr); }
    TEnvironmentOverride(const TEnvironmentOverride&) = delete;
    TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};
