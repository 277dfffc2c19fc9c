// A stand-in for the screen-text capture library "ICall.dll": it logs every call and answers the texts a test leaves in the folder named by KOLVEX_TEXT_CAPTURE_DIR.
//
// In that folder, read afresh at every call (so that a test can make a text appear while a run waits):
//   point.txt   the text at any point, UTF-8; without the file GetWord answers false
//   rect.txt    the text in any rectangle, UTF-8; without the file GetRectWord answers false
//   number.txt  the decimal number GetRealWindow writes through its last argument (0 without it)
//   delay.txt   milliseconds GetRectWord takes before it answers, as a slow capture of a large screen
// and written, one line per call, with the arguments in decimal (the buffer by its size only):
//   calls.log   "GetWordEnableCap 1", "GetRealWindow 10,20,10,20,81920", "GetWord 4660",
//               "GetRectWord 0,1,2,3,4,81920"
// The text is written with its NUL, and the rest of the buffer is filled with "#" after it; a text
// that does not fit fills the buffer without a NUL. A Boolean answer is in the low byte only, the
// other bytes set. The exports are undecorated in both builds (the .def files beside this). Built
// without GetRectWord when KOLVEX_STANDIN_WITHOUT_RECT_WORD is defined: a library that lacks one.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <windows.h>

#include "ui/handles.h"

namespace {

// What GetRealWindow hands to GetWord: whether it wrote the text at the point.
constexpr int32_t kTextWritten = 0x1234;
constexpr int32_t kNoText = 0x4321;
constexpr uint32_t kTrue = 0xFFFFFF01;
constexpr uint32_t kFalse = 0xFFFFFF00;
constexpr WCHAR kFiller = L'#';

std::string Folder()
{
    char path[MAX_PATH + 1];
    const DWORD length = ::GetEnvironmentVariableA("KOLVEX_TEXT_CAPTURE_DIR", path, sizeof(path));
    if (length == 0 || length >= sizeof(path)) return {};
    return std::string(path, length);
}

std::string PathOf(const char* name)
{
    const std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "\\" + name;
}

void LogCall(const std::string& line)
{
    const std::string path = PathOf("calls.log");
    if (path.empty()) return;
    const TKernelHandle log(::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(log.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Numbers(std::initializer_list<int64_t> values)
{
    std::string text;
    for (const int64_t value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The file's bytes; false when it cannot be read (there is no such answer).
bool ReadAnswer(const char* name, std::string& bytes)
{
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    const TKernelHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bytes.clear();
    char block[4096];
    DWORD read = 0;
    while (::ReadFile(file.Get(), block, sizeof(block), &read, nullptr) && read > 0) bytes.append(block, read);
    return true;
}

std::wstring WideFromUtf8(const std::string& text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
    return wide;
}

// The answer file's text into the caller's buffer; false without the file.
bool WriteAnswer(const char* name, WCHAR* buffer, int32_t bytes)
{
    std::string answer;
    if (!ReadAnswer(name, answer)) return false;
    const std::wstring text = WideFromUtf8(answer);
    const size_t capacity = bytes > 0 ? static_cast<size_t>(bytes) / sizeof(WCHAR) : 0;
    for (size_t unit = 0; unit < capacity; ++unit) {
        if (unit < text.size()) buffer[unit] = text[unit];
        else buffer[unit] = unit == text.size() ? L'\0' : kFiller;
    }
    return true;
}

// The number in the file; 0 without it.
int32_t NumberIn(const char* name)
{
    std::string text;
    if (!ReadAnswer(name, text)) return 0;
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

extern "C" {

void WINAPI GetWordEnableCap(int32_t on) { LogCall("GetWordEnableCap " + std::to_string(on)); }

int32_t WINAPI GetRealWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, WCHAR* buffer, int32_t bytes,
                             int32_t* number)
{
    LogCall("GetRealWindow " + Numbers({x1, y1, x2, y2, bytes}));
    *number = NumberIn("number.txt");
    return WriteAnswer("point.txt", buffer, bytes) ? kTextWritten : kNoText;
}

uint32_t WINAPI GetWord(int32_t window)
{
    LogCall("GetWord " + std::to_string(window));
    return window == kTextWritten ? kTrue : kFalse;
}

#ifndef KOLVEX_STANDIN_WITHOUT_RECT_WORD
uint32_t WINAPI GetRectWord(int32_t zero, int32_t x1, int32_t y1, int32_t x2, int32_t y2, WCHAR* buffer, int32_t bytes)
{
    LogCall("GetRectWord " + Numbers({zero, x1, y1, x2, y2, bytes}));
    if (const int32_t delay = NumberIn("delay.txt"); delay > 0) ::Sleep(static_cast<DWORD>(delay));
    return WriteAnswer("rect.txt", buffer, bytes) ? kTrue : kFalse;
}
#endif

} // extern "C"
