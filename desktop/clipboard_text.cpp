// Text put on the clipboard: the memory handed over only once the clipboard took it.
#include "desktop/clipboard_text.h"

#include <cstring>

#include "desktop/clipboard_guards.h"
#include "ui/handles.h"

bool PutClipboardText(HWND owner, const std::string& text)
{
    const size_t length = ::strnlen(text.data(), text.size());
    TGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, length + 1));
    {
        const TLockedGlobal locked(memory.Get());
        if (!locked.Data()) return false;
        std::memcpy(locked.Data(), text.data(), length);
        locked.Data()[length] = '\0';
    }
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
    if (!::SetClipboardData(CF_TEXT, memory.Get())) return false;
    memory.Release();  // the clipboard owns it now
    return true;
}
