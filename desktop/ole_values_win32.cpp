// Conversions between ANSI text and OLE values.
#include "desktop/ole_values.h"

TBstr BstrFromAnsi(const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int wide = size == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    TBstr result(::SysAllocStringLen(nullptr, static_cast<UINT>(wide)));
    if (result && wide > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, result.Get(), wide);
    return result;
}

std::string AnsiFromBstr(BSTR text)
{
    const int size = static_cast<int>(::SysStringLen(text));
    if (size == 0) return {};
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) ::WideCharToMultiByte(CP_ACP, 0, text, size, result.data(), bytes, nullptr, nullptr);
    return result;
}

namespace {

// The conversion only reads its source; its declaration lacks the const.
HRESULT ChangeType(TVariant& target, const VARIANT& source, USHORT flags, VARTYPE type)
{
    return ::VariantChangeTypeEx(target.Get(), const_cast<VARIANT*>(&source), LOCALE_USER_DEFAULT, flags, type);
}

} // namespace

std::string VariantText(const VARIANT& value)
{
    TVariant text;
    if (FAILED(ChangeType(text, value, VARIANT_ALPHABOOL, VT_BSTR))) return {};
    return AnsiFromBstr(text.Value().bstrVal);
}

int32_t VariantInteger(const VARIANT& value)
{
    TVariant number;
    if (FAILED(ChangeType(number, value, 0, VT_I4))) return 0;
    return number.Value().lVal;
}
