// A script control for tests without Windows: records what it was given and answers with set errors and values, and a host that hands it out.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/script_control.h"
#include "tests/interpreter/fake_host.h"

// What a fake control was asked, kept by the test (the control itself goes with its run).
struct FakeScriptLog {
    struct Call {
        std::string Kind;  // "AddCode", "Run" or "Eval"
        std::string Text;
        std::vector<std::string> Arguments;
        int32_t Timeout = 0;
    };
    std::vector<Call> calls;
    std::deque<std::optional<TScriptError>> errors;  // the answers of the next calls; none when empty
    std::string value = "value";                     // what Eval gives when it raises nothing
    int32_t created = 0;
    int32_t freed = 0;
};

class FakeScriptControl : public ScriptControl {
public:
    explicit FakeScriptControl(FakeScriptLog& log) : log_(log) { ++log_.created; }
    ~FakeScriptControl() override { ++log_.freed; }

    void SetTimeout(int32_t milliseconds) override { timeout_ = milliseconds; }
    std::optional<TScriptError> AddCode(const std::string& code) override { return Answer("AddCode", code, {}); }
    std::optional<TScriptError> Run(const std::string& procedure, const std::vector<std::string>& arguments) override
    {
        return Answer("Run", procedure, arguments);
    }
    std::optional<TScriptError> Eval(const std::string& expression, std::string& value) override
    {
        std::optional<TScriptError> error = Answer("Eval", expression, {});
        value = error ? std::string() : log_.value;
        return error;
    }

private:
    std::optional<TScriptError> Answer(const char* kind, const std::string& text, const std::vector<std::string>& arguments)
    {
        log_.calls.push_back({kind, text, arguments, timeout_});
        if (log_.errors.empty()) return std::nullopt;
        std::optional<TScriptError> error = std::move(log_.errors.front());
        log_.errors.pop_front();
        return error;
    }

    FakeScriptLog& log_;
    int32_t timeout_ = 10000;
};

// A fake host whose runs get fake controls (none while `failCreation` is set).
class FakeScriptHost : public FakeHost, public ScriptControlFactory {
public:
    FakeScriptLog script;
    bool failCreation = false;

    ScriptControlFactory* ScriptControls() override { return this; }
    std::unique_ptr<ScriptControl> CreateScriptControl() override
    {
        if (failCreation) return nullptr;
        return std::make_unique<FakeScriptControl>(script);
    }
};
