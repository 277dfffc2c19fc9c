// TMessageAnswers: the application's dialog observer, answering from the list and recording under a lock.
#include "tests/kit/message_answers.h"

#include <stdexcept>
#include <utility>

#include "ui/application.h"

// Registers a lambda that holds `this`, so the object must stay where it is until the destructor
// clears the observer. Each dialog is recorded and answered under one lock, which Texts and
// WaitForCount share.
TMessageAnswers::TMessageAnswers(TApplication& application, std::vector<std::string> answers)
    : application_(application), answers_(std::move(answers))
{
    application_.SetDialogObserver([this](const TDialogNotice& notice) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock_);
        // Taken before the push, so it counts the earlier dialogs: with answers {"No"}, the first
        // dialog gets "No" and the second its first button.
        const size_t index = texts_.size();
        texts_.push_back(notice.Text);
        changed_.notify_all();
        if (index < answers_.size()) return answers_[index];
        if (notice.Buttons.empty()) return std::nullopt;
        return notice.Buttons.front();
    });
}

TMessageAnswers::~TMessageAnswers() { application_.SetDialogObserver({}); }

std::vector<std::string> TMessageAnswers::Texts() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return texts_;
}

void TMessageAnswers::WaitForCount(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> hold(lock_);
    // Dialogs recorded before the call count too. On a time-out the lock is held again, so the
    // message lists a settled set of texts.
    if (changed_.wait_for(hold, timeout, [&] { return texts_.size() >= count; })) return;
    std::string seen;
    for (const std::string& text : texts_) seen += "\n  " + text;
    throw std::runtime_error("expected " + std::to_string(count) + " message dialogs within " +
                             std::to_string(timeout.count()) + " ms, saw " + std::to_string(texts_.size()) + ":" +
                             seen);
}
