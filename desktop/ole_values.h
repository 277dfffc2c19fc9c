// Owning OLE values (BSTR, SAFEARRAY, VARIANT) and their conversion from and to ANSI text.
#pragma once

#include <string>

#include <windows.h>

#include <oleauto.h>

#include "ui/handles.h"

struct TBstrTraits {
    using Handle = BSTR;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::SysFreeString(handle); }
};

struct TSafeArrayTraits {
    using Handle = SAFEARRAY*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle handle) { return handle != nullptr; }
    static void Close(Handle handle) { ::SafeArrayDestroy(handle); }
};

using TBstr = TUniqueHandle<TBstrTraits>;
using TSafeArray = TUniqueHandle<TSafeArrayTraits>;

// A VARIANT cleared when it goes.
class TVariant {
public:
    TVariant() { ::VariantInit(&value_); }
    ~TVariant() { ::VariantClear(&value_); }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;

    VARIANT* Get() { return &value_; }
    const VARIANT& Value() const { return value_; }
    // Where a call puts its result; what was held before is cleared.
    VARIANT* Put()
    {
        ::VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// ANSI text (the ANSI code page) as a new BSTR, and back.
TBstr BstrFromAnsi(const std::string& text);
std::string AnsiFromBstr(BSTR text);
// The text form of a value as the system converts it (True and False spelled out); empty for a
// value without one (Empty, Null, an object without a default value).
std::string VariantText(const VARIANT& value);
// The value as a whole number; 0 when it has none.
int32_t VariantInteger(const VARIANT& value);
