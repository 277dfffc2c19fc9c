// Owning wrappers for Win32 handles: kernel objects, file searches, folder change notifications, global memory, windows, icons, cursors, menus, modules, registry keys, security identifiers, GDI objects, device contexts, local atoms, image lists, hooks, service handles and desktops.
#pragma once

#include <utility>

#include <windows.h>
#include <commctrl.h>

// One owner of one handle; `Traits` names the handle type, its empty value and how it is released.
template <typename Traits>
class TUniqueHandle {
public:
    using Handle = typename Traits::Handle;

    TUniqueHandle() = default;
    explicit TUniqueHandle(Handle handle) : handle_(handle) {}
    ~TUniqueHandle() { Reset(); }

    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;
    TUniqueHandle(TUniqueHandle&& other) noexcept : handle_(other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return Traits::IsValid(handle_); }

    // Gives the handle up without releasing it.
    Handle Release() { return std::exchange(handle_, Traits::Empty()); }
    // Releases the handle held (if any) and takes `handle`.
    void Reset(Handle handle = Traits::Empty())
    {
        Handle old = std::exchange(handle_, handle);
        if (Traits::IsValid(old)) Traits::Close(old);
    }

private:
    Handle handle_ = Traits::Empty();
};

struct TKernelHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { ::CloseHandle(handle); }
};

struct TFindHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { ::FindClose(handle); }
};

struct TChangeNotificationTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { ::FindCloseChangeNotification(handle); }
};

struct TGlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::GlobalFree(handle); }
};

struct TWindowHandleTraits {
    using Handle = HWND;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DestroyWindow(handle); }
};

struct TIconHandleTraits {
    using Handle = HICON;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DestroyIcon(handle); }
};

// Cursors made by CreateCursor or CreateIconIndirect (never a shared one from LoadCursorA).
struct TCursorHandleTraits {
    using Handle = HCURSOR;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DestroyCursor(handle); }
};

// Menus not attached to a window (a window destroys its own menu bar).
struct TMenuHandleTraits {
    using Handle = HMENU;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DestroyMenu(handle); }
};

struct TModuleHandleTraits {
    using Handle = HMODULE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::FreeLibrary(handle); }
};

// Keys this program opened or created (never a predefined hive such as HKEY_CURRENT_USER).
struct TRegistryKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::RegCloseKey(handle); }
};

// Security identifiers made by AllocateAndInitializeSid.
struct TAllocatedSidTraits {
    using Handle = PSID;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::FreeSid(handle); }
};

template <typename GdiHandle>
struct TGdiObjectTraits {
    using Handle = GdiHandle;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DeleteObject(handle); }
};

struct TMemoryDCTraits {
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::DeleteDC(handle); }
};

// Local atoms added by AddAtomA; each holds one reference to its name.
struct TLocalAtomTraits {
    using Handle = ATOM;
    static Handle Empty() { return 0; }
    static bool IsValid(Handle handle) { return handle != 0; }
    static void Close(Handle handle) { ::DeleteAtom(handle); }
};

// Image lists not handed to a control that destroys its own (controls here share theirs).
struct TImageListHandleTraits {
    using Handle = HIMAGELIST;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::ImageList_Destroy(handle); }
};

// Hooks set by SetWindowsHookExA.
struct THookHandleTraits {
    using Handle = HHOOK;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::UnhookWindowsHookEx(handle); }
};

// The service control manager and services opened by OpenSCManagerA and OpenServiceA.
struct TServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::CloseServiceHandle(handle); }
};

// Desktops opened or made by OpenInputDesktop, OpenDesktopA or CreateDesktopA; a thread that uses
// one is switched away from it before it is closed.
struct TDesktopHandleTraits {
    using Handle = HDESK;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::CloseDesktop(handle); }
};

using TKernelHandle = TUniqueHandle<TKernelHandleTraits>;
using TFindHandle = TUniqueHandle<TFindHandleTraits>;
using TChangeNotification = TUniqueHandle<TChangeNotificationTraits>;
using TGlobalMemory = TUniqueHandle<TGlobalMemoryTraits>;
using TWindowHandle = TUniqueHandle<TWindowHandleTraits>;
using TIconHandle = TUniqueHandle<TIconHandleTraits>;
using TCursorHandle = TUniqueHandle<TCursorHandleTraits>;
using TMenuHandle = TUniqueHandle<TMenuHandleTraits>;
using TModuleHandle = TUniqueHandle<TModuleHandleTraits>;
using TRegistryKey = TUniqueHandle<TRegistryKeyTraits>;
using TAllocatedSid = TUniqueHandle<TAllocatedSidTraits>;
using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;
using TBitmapHandle = TUniqueHandle<TGdiObjectTraits<HBITMAP>>;
using TBrushHandle = TUniqueHandle<TGdiObjectTraits<HBRUSH>>;
using TPenHandle = TUniqueHandle<TGdiObjectTraits<HPEN>>;
using TMemoryDC = TUniqueHandle<TMemoryDCTraits>;
using TLocalAtom = TUniqueHandle<TLocalAtomTraits>;
using TImageListHandle = TUniqueHandle<TImageListHandleTraits>;
using THookHandle = TUniqueHandle<THookHandleTraits>;
using TServiceHandle = TUniqueHandle<TServiceHandleTraits>;
using TDesktopHandle = TUniqueHandle<TDesktopHandleTraits>;

// The device context of a window's client area (or of the screen for a null window), or of the whole
// window with its frame, released on scope exit.
class TWindowDC {
public:
    explicit TWindowDC(HWND window = nullptr, bool wholeWindow = false)
        : window_(window), dc_(wholeWindow ? ::GetWindowDC(window) : ::GetDC(window))
    {
    }
    // A device context of the window got otherwise (GetDCEx), released the same way.
    TWindowDC(HWND window, HDC dc) : window_(window), dc_(dc) {}
    ~TWindowDC()
    {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A GDI object selected into a device context for one scope; the previous object comes back at its end.
class TSelectedObject {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~TSelectedObject()
    {
        if (previous_) ::SelectObject(dc_, previous_);
    }
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
