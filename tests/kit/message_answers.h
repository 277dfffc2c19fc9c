// TMessageAnswers: answers the program's message dialogs during a test from a list, records their texts, and lets a driver thread wait for them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class TApplication;

class TMessageAnswers {
public:
    // Answers the dialogs shown through `application` with `answers` in turn (button captions);
    // once the list is used up, with each dialog's first button, so that no dialog waits for ever.
    explicit TMessageAnswers(TApplication& application, std::vector<std::string> answers = {});
    // Takes the observer away again.
    ~TMessageAnswers();
    TMessageAnswers(const TMessageAnswers&) = delete;
    TMessageAnswers& operator=(const TMessageAnswers&) = delete;

    // The texts of the dialogs seen so far, in order.
    std::vector<std::string> Texts() const;
    // Waits until `count` dialogs have been answered; throws std::runtime_error after the time-out.
    void WaitForCount(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    TApplication& application_;
    std::vector<std::string> answers_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<std::string> texts_;
};
