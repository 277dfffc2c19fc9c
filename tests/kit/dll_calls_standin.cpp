// A library of our own for the DLL call tests: a function of every argument kind, a cdecl one, one that scripts call with the wrong count, one that fills a buffer to any length, one that takes long, and one that tells its own handle.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <windows.h>

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

// Wraps at 32 bits.
STANDIN_EXPORT int WINAPI AddNumbers(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The value's bit 31, whether the script wrote it as -1 or as 4294967295.
STANDIN_EXPORT int WINAPI TopBit(uint32_t value) { return static_cast<int>(value >> 31); }

// REF: the cell goes up by one; the result is its new value.
STANDIN_EXPORT int WINAPI Increment(int* cell) { return ++*cell; }

STANDIN_EXPORT int WINAPI TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

// "Hello, " and the name into the buffer of `size` characters; the result is the useful length.
STANDIN_EXPORT int WINAPI Greet(const char* name, char* buffer, int size)
{
    if (size <= 0) return 0;
    const int length = std::snprintf(buffer, static_cast<size_t>(size), "Hello, %s", name);
    return length < size ? length : size - 1;
}

// `count` "x" characters from the buffer's start, no NUL: the whole buffer, or past its end.
STANDIN_EXPORT int WINAPI FillBuffer(char* buffer, int count)
{
    if (count > 0) std::memset(buffer, 'x', static_cast<size_t>(count));
    return count;
}

// Leaves its arguments on the stack for the caller (in the 32-bit program; one convention in 64 bits).
STANDIN_EXPORT int __cdecl SumCdecl(int a, int b, int c) { return a + b + c; }

// Scripts call it with fewer and with more arguments than its three.
STANDIN_EXPORT int WINAPI SumThree(int a, int b, int c) { return a + b + c; }

// Argument n counts n times, so any two arguments out of place change the result.
STANDIN_EXPORT int WINAPI Weighted16(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                                     int a11, int a12, int a13, int a14, int a15, int a16)
{
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 +
           12 * a12 + 13 * a13 + 14 * a14 + 15 * a15 + 16 * a16;
}

STANDIN_EXPORT int WINAPI SleepFor(int milliseconds)
{
    ::Sleep(static_cast<DWORD>(milliseconds));
    return milliseconds;
}

// This library's own module handle in decimal into the buffer; the result is its length.
STANDIN_EXPORT int WINAPI OwnHandleText(char* buffer, int size)
{
    HMODULE self = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&OwnHandleText), &self);
    if (size <= 0) return 0;
    const int length = std::snprintf(buffer, static_cast<size_t>(size), "%llu",
                                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(self)));
    return length < size ? length : size - 1;
}

// Counts its calls since the library was loaded.
STANDIN_EXPORT int WINAPI CountCalls()
{
    static int calls = 0;
    return ++calls;
}
