// The owning wrapper for WinINet handles (sessions, connections, requests).
#pragma once

#include <windows.h>
#include <wininet.h>

#include "ui/handles.h"

struct TInternetHandleTraits {
    using Handle = HINTERNET;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::InternetCloseHandle(handle); }
};

using TInternetHandle = TUniqueHandle<TInternetHandleTraits>;
