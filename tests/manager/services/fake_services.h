// Fakes of the service control manager and of the program around a service call: states the test sets, a clock that moves only by the pauses, and one log of everything asked.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "manager/services/service_control.h"

namespace fake_services {

class FakeServiceManager final : public TServiceManager {
public:
    std::vector<std::string>& log;
    // What each kind of call comes to; the states the queries give in turn (the last one stays).
    TServiceCall control{};
    TServiceCall start{};
    std::deque<TServiceState> states{TServiceState::Running};

    explicit FakeServiceManager(std::vector<std::string>& sharedLog) : log(sharedLog) {}

    TServiceCall SendControl(const std::string& service, uint32_t code) override
    {
        log.push_back("control " + service + " " + std::to_string(code));
        return control;
    }
    TServiceCall Start(const std::string& service, const std::vector<std::string>& arguments, bool automatic) override
    {
        std::string line = "start " + service;
        for (const std::string& argument : arguments) line += " " + argument;
        if (automatic) line += " (automatic)";
        log.push_back(line);
        return start;
    }
    std::optional<TServiceState> QueryState(const std::string&) override
    {
        const TServiceState state = states.front();
        if (states.size() > 1) states.pop_front();
        return state;
    }
};

class FakeServiceHost final : public TServiceHost {
public:
    std::vector<std::string>& log;
    std::chrono::milliseconds now{0};
    int pauses = 0;
    bool busy = false;

    explicit FakeServiceHost(std::vector<std::string>& sharedLog) : log(sharedLog) {}

    void ShowError(const std::string& text) override { log.push_back(std::string("error: ") + text + (busy ? " (busy)" : "")); }
    void SetBusy(bool on) override { busy = on; }
    std::chrono::milliseconds Now() override { return now; }
    void Pause(std::chrono::milliseconds longest) override
    {
        ++pauses;
        now += longest;
    }
};

} // namespace fake_services
