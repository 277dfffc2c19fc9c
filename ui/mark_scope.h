// TMarkScope: a mark set for one scope, for a step that must not run again inside itself.
#pragma once

class TMarkScope {
public:
    explicit TMarkScope(bool& mark) : mark_(mark) { mark_ = true; }
    ~TMarkScope() { mark_ = false; }
    TMarkScope(const TMarkScope&) = delete;
    TMarkScope& operator=(const TMarkScope&) = delete;

private:
    bool& mark_;
};
