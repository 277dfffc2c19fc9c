// Scoped guards of the clipboard: the clipboard open for one window, and global memory locked.
#pragma once

#include <cstddef>

#include <windows.h>

// The clipboard opened for one window while the object lives.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard()
    {
        if (open_) ::CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// Global memory locked while the object lives.
class TLockedGlobal {
public:
    explicit TLockedGlobal(HGLOBAL memory) : memory_(memory), data_(memory ? ::GlobalLock(memory) : nullptr) {}
    ~TLockedGlobal()
    {
        if (data_) ::GlobalUnlock(memory_);
    }
    TLockedGlobal(const TLockedGlobal&) = delete;
    TLockedGlobal& operator=(const TLockedGlobal&) = delete;

    char* Data() const { return static_cast<char*>(data_); }
    size_t Size() const { return data_ ? ::GlobalSize(memory_) : 0; }

private:
    HGLOBAL memory_;
    void* data_;
};

// Whether some window holds the clipboard open.
inline bool ClipboardHeldOpen() { return ::GetOpenClipboardWindow() != nullptr; }
