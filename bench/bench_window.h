// What the benchmarks of windows share: a form that hands its children their notifications, the time of one step, and the median of rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/application.h"
#include "ui/control_window.h"
#include "ui/form.h"

// A window that hands its children their notifications, as the dialogs and the editor do.
class TBenchForm final : public TForm {
public:
    TBenchForm(TApplication& application, const std::string& className, const std::string& caption)
        : TForm(application, {className, caption, TBorderStyle::Sizeable, 20, 20, 900, 700})
    {
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (ReflectToControl(message, wParam, lParam, result)) return result;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

inline double Milliseconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
