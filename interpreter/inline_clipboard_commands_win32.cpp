// The clipboard commands GetClipBoard, PutClipBoard and WaitClipBoard, and WaitReady, on the host form's window.
#include "interpreter/inline_clipboard_commands.h"

#include <cstring>

#include <windows.h>

#include "interpreter/command_dispatch.h"
#include "interpreter/host_form.h"
#include "interpreter/run_context.h"

namespace {

// The clipboard opened for one window while the object lives.
class TOpenClipboard {
public:
    // Opening fails while another window has the clipboard open. The result is kept so that the
    // destructor closes only what this object opened, and callers must ask IsOpen before they
    // touch the clipboard.
    explicit TOpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard()
    {
        if (open_) ::CloseClipboard();
    }
    // A copy would close the clipboard a second time.
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// Global memory locked while the object lives.
class TLockedGlobal {
public:
    // A null handle, as a failed allocation gives, leaves the data null too, so callers need only
    // the one check on Data().
    explicit TLockedGlobal(HGLOBAL memory) : memory_(memory), data_(memory ? ::GlobalLock(memory) : nullptr) {}
    ~TLockedGlobal()
    {
        if (data_) ::GlobalUnlock(memory_);
    }
    TLockedGlobal(const TLockedGlobal&) = delete;
    TLockedGlobal& operator=(const TLockedGlobal&) = delete;

    char* Data() const { return static_cast<char*>(data_); }
    // The size of the whole block, which can exceed the text in it: a bound for reading, not a
    // length.
    size_t Size() const { return data_ ? ::GlobalSize(memory_) : 0; }

private:
    HGLOBAL memory_;
    void* data_;
};

// Global memory freed unless handed over.
class TGlobalMemory {
public:
    // SetClipboardData requires memory allocated as movable.
    explicit TGlobalMemory(size_t size) : memory_(::GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~TGlobalMemory()
    {
        if (memory_) ::GlobalFree(memory_);
    }
    TGlobalMemory(const TGlobalMemory&) = delete;
    TGlobalMemory& operator=(const TGlobalMemory&) = delete;

    HGLOBAL Get() const { return memory_; }
    void Release() { memory_ = nullptr; }

private:
    HGLOBAL memory_;
};

// A snapshot only: another window can open the clipboard right after, so the result of opening it
// still has to be checked.
bool ClipboardHeldOpen() { return ::GetOpenClipboardWindow() != nullptr; }

HWND ClipboardOwnerOf(TRunContext& ctx) { return HostFormOf(ctx).Handle(); }

// The text as the clipboard keeps it: up to its first NUL, which ends it.
bool PutClipboardText(HWND owner, const std::string& text)
{
    // A text of five bytes with a NUL as its third gives length 2, and three bytes are allocated.
    const size_t length = ::strnlen(text.data(), text.size());
    TGlobalMemory memory(length + 1);
    {
        // The inner scope unlocks the memory before it is handed to the clipboard.
        const TLockedGlobal locked(memory.Get());
        if (!locked.Data()) return false;
        std::memcpy(locked.Data(), text.data(), length);
        locked.Data()[length] = '\0';
    }
    // Opened only once the text is ready, so a failed allocation leaves the old contents alone.
    // EmptyClipboard must come before SetClipboardData, as it makes the owner window the
    // clipboard's owner.
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
    if (!::SetClipboardData(CF_TEXT, memory.Get())) return false;
    memory.Release();  // the clipboard owns it now
    return true;
}

} // namespace

void GetClipBoard(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (!::IsClipboardFormatAvailable(CF_TEXT)) return;
    const TOpenClipboard clipboard(ClipboardOwnerOf(ctx));
    if (!clipboard.IsOpen()) return;
    // The handle stays the clipboard's, so it is locked but not freed here. Being declared after
    // the clipboard object, it is unlocked before the clipboard closes.
    const TLockedGlobal text(::GetClipboardData(CF_TEXT));
    if (!text.Data()) return;
    // The block's size bounds the search for the NUL, so unterminated data is not read past its
    // end.
    SetVariable(argument, std::string(text.Data(), ::strnlen(text.Data(), text.Size())), ctx.Vars);
}

void PutClipBoard(TRunContext& ctx, const std::string& argument, int32_t)
{
    if (ClipboardHeldOpen()) return;
    PutClipboardText(ClipboardOwnerOf(ctx), ctx.Resolve(argument));
}

void WaitClipBoard(TRunContext& ctx, const std::string&, int32_t)
{
    while (ClipboardHeldOpen() && !ctx.StopSeen()) ctx.Host.WaitMilliseconds(1);
}

void WaitReadyCommand(TRunContext& ctx, const std::string& argument, int32_t)
{
    TfrmDrellan& form = HostFormOf(ctx);
    if (ctx.Resolve(argument) != "1") {
        form.WaitReady(false);
        return;
    }
    // The tray flag is put back only if it was set before.
    const bool blinking = ctx.State.BlinkTray;
    ctx.State.BlinkTray = false;
    form.WaitReady(true);
    if (blinking) ctx.State.BlinkTray = true;
}

void BindInlineClipboardCommands(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GCB", GetClipBoard);
    dispatcher.Bind("PUT", PutClipBoard);
    dispatcher.Bind("WCB", WaitClipBoard);
    dispatcher.Bind("WRD", WaitReadyCommand);
}
