// TScriptDispatch: the system's script control object (VBScript) driven on the thread that created it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <oaidl.h>

#include "desktop/com_ptr.h"
#include "interpreter/script_control.h"

class TScriptDispatch {
public:
    // The control with the VBScript language and `site` as its site window; none when it cannot be
    // created. COM must be initialised on the calling thread, and every call made from it.
    static std::optional<TScriptDispatch> Create(HWND site);

    // The control's own time-out property (its value when created, until set).
    int32_t Timeout();
    void SetTimeout(int32_t milliseconds);
    std::optional<TScriptError> AddCode(const std::string& code);
    std::optional<TScriptError> Run(const std::string& procedure, const std::vector<std::string>& arguments);
    std::optional<TScriptError> Eval(const std::string& expression, std::string& value);

private:
    explicit TScriptDispatch(TComPtr<IDispatch> control) : control_(std::move(control)) {}
    // The error of a call that failed with `result`: the control's Error object, cleared after reading.
    TScriptError TakeError(HRESULT result);

    TComPtr<IDispatch> control_;
};
