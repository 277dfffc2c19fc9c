// Conversions between ANSI text and OLE values.
#include "desktop/ole_values.h"

#include "desktop/ansi_text.h"

TBstr BstrFromAnsi(const std::string& text)
{
    const std::wstring wide = WideFromAnsi(text);
    return TBstr(::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
}

std::string AnsiFromBstr(BSTR text) { return AnsiFromWide(text, ::SysStringLen(text)); }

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
