// The script memos' clipboard: the text put in its ANSI and UTF-16 forms (each block owned until the clipboard takes it), read back in the ANSI code page, and the memos' copy, cut and paste.
#include "manager/script_pane/script_clipboard.h"

#include <cstring>
#include <cwchar>
#include <system_error>
#include <utility>

#include "desktop/clipboard_guards.h"
#include "ui/handles.h"
#include "ui/script_memo.h"

namespace script_clipboard {
namespace {

[[noreturn]] void ThrowSystemError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// A moveable global block holding a copy of `size` bytes from `bytes`.
TGlobalMemory AllocGlobalCopy(const void* bytes, size_t size)
{
    TGlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) ThrowSystemError("GlobalAlloc");
    const TLockedGlobal locked(memory.Get());
    if (!locked.Data()) ThrowSystemError("GlobalLock");
    std::memcpy(locked.Data(), bytes, size);
    return memory;
}

std::wstring WideOf(std::string_view text)
{
    if (text.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string AnsiOf(const wchar_t* text, size_t length)
{
    if (length == 0) return {};
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), ansi.data(), size, nullptr, nullptr);
    return ansi;
}

// Hands the block to the clipboard as `format`; the block stays ours (and is freed) when it is refused.
void SetFormat(UINT format, TGlobalMemory memory)
{
    if (!::SetClipboardData(format, memory.Get())) ThrowSystemError("SetClipboardData");
    memory.Release();
}

} // namespace

bool PutClipboardText(HWND owner, std::string_view text)
{
    const std::string ansi(text.substr(0, ::strnlen(text.data(), text.size())));
    // Every system this program runs on is of the NT kind, which keeps Unicode text beside the ANSI.
    const std::wstring wide = WideOf(ansi);
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    if (!::EmptyClipboard()) ThrowSystemError("EmptyClipboard");
    SetFormat(CF_TEXT, AllocGlobalCopy(ansi.c_str(), ansi.size() + 1));
    SetFormat(CF_UNICODETEXT, AllocGlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
    return true;
}

std::optional<std::string> OpenClipboardAnsiText()
{
    if (const HANDLE wide = ::GetClipboardData(CF_UNICODETEXT)) {
        const TLockedGlobal locked(wide);
        if (!locked.Data()) return std::nullopt;
        const auto* text = reinterpret_cast<const wchar_t*>(locked.Data());
        return AnsiOf(text, ::wcsnlen(text, locked.Size() / sizeof(wchar_t)));
    }
    if (const HANDLE narrow = ::GetClipboardData(CF_TEXT)) {
        const TLockedGlobal locked(narrow);
        if (!locked.Data()) return std::nullopt;
        return std::string(locked.Data(), ::strnlen(locked.Data(), locked.Size()));
    }
    return std::nullopt;
}

std::optional<TClipboardText> ReadClipboardText(HWND owner)
{
    if (ClipboardHeldOpen()) return std::nullopt;
    const TOpenClipboard clipboard(owner);
    if (!clipboard.IsOpen()) return std::nullopt;
    std::optional<std::string> text = OpenClipboardAnsiText();
    if (!text) return std::nullopt;
    static const UINT webPage = ::RegisterClipboardFormatA("HTML Format");
    return TClipboardText{std::move(*text), webPage != 0 && ::IsClipboardFormatAvailable(webPage) != FALSE};
}

std::optional<std::string> ClipboardAnsiText(HWND owner)
{
    std::optional<TClipboardText> text = ReadClipboardText(owner);
    if (!text) return std::nullopt;
    return std::move(text->Text);
}

bool SentToOtherForm(HWND form, UINT message)
{
    const HWND active = ::GetActiveWindow();
    if (!active || active == form) return false;
    if (const HWND focused = ::GetFocus()) ::SendMessageA(focused, message, 0, 0);
    return true;
}

size_t CountDBCSLeadBytes(std::string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!::IsDBCSLeadByte(static_cast<BYTE>(text[i]))) continue;
        ++count;
        ++i;  // the trail byte may look like a lead byte: it is passed over
    }
    return count;
}

void CopyFromMemo(HWND form, TScriptMemo& memo)
{
    if (SentToOtherForm(form, WM_COPY)) return;
    const std::string selected = memo.SelectedText();
    if (CountDBCSLeadBytes(selected) == 0) {
        memo.Copy();
        return;
    }
    // The memo counts bytes, so the selection holds whole double-byte characters: they go as they are.
    PutClipboardText(form, selected);
}

void CutFromMemo(HWND form, TScriptMemo& memo)
{
    if (SentToOtherForm(form, WM_CUT)) return;
    CopyFromMemo(form, memo);
    memo.ReplaceSelection({});
}

void PasteIntoMemo(HWND form, TScriptMemo& memo)
{
    if (SentToOtherForm(form, WM_PASTE)) return;
    if (const std::optional<TClipboardText> text = ReadClipboardText(form)) memo.ReplaceSelection(text->Text);
}

} // namespace script_clipboard
