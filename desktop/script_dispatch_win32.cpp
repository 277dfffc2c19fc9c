// TScriptDispatch: properties and calls of the script control through IDispatch, Run through its dual interface, and its Error object.
#include "desktop/script_dispatch_win32.h"

#include <utility>

#include "desktop/ole_values.h"

namespace {

// Drives one script control by name: property reads, property writes and most methods end in Call,
// which looks the name up and invokes it, while Run goes through the dual interface. Create comes
// first, since it sets the language the other methods work in. When the control fails AddCode, Run
// or Eval, TakeError turns the failure into a TScriptError by reading the control's Error object
// and then clearing it.
constexpr const wchar_t* kProgId = L"MSScriptControl.ScriptControl";
constexpr const char* kLanguage = "VBScript";

// The control's dual interface, in the order of its type library. Only Run is called through it:
// its argument array is one parameter there, where IDispatch callers would pass a variable list.
const IID kIID_IScriptControl = {0x0E59F1D3, 0x1FBE, 0x11D0, {0x8F, 0xF2, 0x00, 0xA0, 0xD1, 0x00, 0x38, 0xBC}};

// The order and number of these methods fix the slot each call lands in, so none may be removed or
// moved, even those not called. Run has 22 methods before it here and the seven of IUnknown and
// IDispatch before those, which puts it at slot 29 counted from zero.
struct IScriptControl : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Language(BSTR* language) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(BSTR language) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_State(int* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_State(int state) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SitehWnd(long window) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SitehWnd(long* window) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Timeout(long* milliseconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Timeout(long milliseconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowUI(VARIANT_BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowUI(VARIANT_BOOL allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UseSafeSubset(VARIANT_BOOL* safe) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_UseSafeSubset(VARIANT_BOOL safe) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Modules(IDispatch** modules) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Error(IDispatch** error) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CodeObject(IDispatch** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Procedures(IDispatch** procedures) = 0;
    virtual HRESULT STDMETHODCALLTYPE _AboutBox() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddObject(BSTR name, IDispatch* object, VARIANT_BOOL addMembers) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCode(BSTR code) = 0;
    virtual HRESULT STDMETHODCALLTYPE Eval(BSTR expression, VARIANT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExecuteStatement(BSTR statement) = 0;
    virtual HRESULT STDMETHODCALLTYPE Run(BSTR procedure, SAFEARRAY** parameters, VARIANT* result) = 0;
};

DISPID DispatchId(IDispatch* object, const wchar_t* name)
{
    // Set beforehand because the lookup's result is not checked: a name the object does not know
    // leaves this value, which Call tests for.
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

// One call by name; `arguments` in their written order (IDispatch takes them last first).
HRESULT Call(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* arguments, UINT count, VARIANT* result)
{
    const DISPID id = DispatchId(object, name);
    if (id == DISPID_UNKNOWN) return DISP_E_MEMBERNOTFOUND;
    DISPID propertyPut = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    // A property write must name its value argument DISPID_PROPERTYPUT; IDispatch servers may
    // refuse the write without it.
    if (kind == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &propertyPut;
        parameters.cNamedArgs = 1;
    }
    // Zeroed so that strings the object does not fill in stay null, which SysFreeString accepts.
    // Strings it does fill in belong to the caller and are freed on success and failure alike;
    // their text is dropped, as TakeError gets the details from the Error object.
    EXCEPINFO exception{};
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, &exception, nullptr);
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrHelpFile);
    return hr;
}

HRESULT PutProperty(IDispatch* object, const wchar_t* name, VARIANT value)
{
    return Call(object, name, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

HRESULT PutText(IDispatch* object, const wchar_t* name, const std::string& text)
{
    const TBstr value = BstrFromAnsi(text);
    VARIANT argument{};
    argument.vt = VT_BSTR;
    // The variant only borrows the string, which `value` holds until the call has returned, so the
    // variant is not cleared here.
    argument.bstrVal = value.Get();
    return PutProperty(object, name, argument);
}

HRESULT PutInteger(IDispatch* object, const wchar_t* name, int32_t number)
{
    VARIANT argument{};
    argument.vt = VT_I4;
    argument.lVal = number;
    return PutProperty(object, name, argument);
}

HRESULT GetProperty(IDispatch* object, const wchar_t* name, TVariant& value)
{
    return Call(object, name, DISPATCH_PROPERTYGET, nullptr, 0, value.Put());
}

// A method that takes one text.
HRESULT CallWithText(IDispatch* object, const wchar_t* name, const std::string& text, VARIANT* result)
{
    const TBstr value = BstrFromAnsi(text);
    VARIANT argument{};
    argument.vt = VT_BSTR;
    argument.bstrVal = value.Get();
    return Call(object, name, DISPATCH_METHOD, &argument, 1, result);
}

// One-dimensional array of variants holding the texts (none for an empty list); empty when it cannot be built.
TSafeArray ParameterArray(const std::vector<std::string>& texts)
{
    // An empty list still gives an array, with zero elements, so a null one means that creation
    // failed and not that there are no arguments.
    TSafeArray array(::SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(texts.size())));
    if (!array) return array;
    for (size_t i = 0; i < texts.size(); ++i) {
        const TBstr text = BstrFromAnsi(texts[i]);
        VARIANT element{};
        element.vt = VT_BSTR;
        element.bstrVal = text.Get();
        LONG index = static_cast<LONG>(i);
        // SafeArrayPutElement stores a copy of the variant and its string, so `text` can end with
        // each pass. One failed element gives up the whole array, and Run then reports an error
        // rather than pass fewer arguments.
        if (FAILED(::SafeArrayPutElement(array.Get(), &index, &element))) return {};
    }
    return array;
}

// The control's Error object: what the control's error event would have told (the event is not
// offered by every script control: Advise on its connection point may be refused).
void ReadErrorObject(IDispatch* details, TScriptError& error)
{
    TVariant value;
    // Each property is read on its own: one that cannot be read leaves its field as it was, and
    // the others are still filled in.
    if (SUCCEEDED(GetProperty(details, L"Number", value))) error.Number = VariantInteger(value.Value());
    if (SUCCEEDED(GetProperty(details, L"Source", value))) error.Source = VariantText(value.Value());
    if (SUCCEEDED(GetProperty(details, L"Description", value))) error.Description = VariantText(value.Value());
    if (SUCCEEDED(GetProperty(details, L"Line", value))) error.Line = VariantInteger(value.Value());
    if (SUCCEEDED(GetProperty(details, L"Column", value))) error.Column = VariantInteger(value.Value());
}

TScriptError ParameterArrayError()
{
    TScriptError error;
    // Gives -2147024882 (0x8007000E as a signed number). This error is built by hand because the
    // control has not been called yet and has nothing to report.
    error.Number = static_cast<int32_t>(E_OUTOFMEMORY);
    error.Description = "Error creating OLE parameter array";
    return error;
}

} // namespace

std::optional<TScriptDispatch> TScriptDispatch::Create(HWND site)
{
    CLSID classId{};
    if (FAILED(::CLSIDFromProgID(kProgId, &classId))) return std::nullopt;
    TComPtr<IDispatch> control;
    // An in-process server must match the program's own width, so a control registered only for
    // the other width ends here with none.
    if (FAILED(::CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.PutVoid())))
        return std::nullopt;
    if (FAILED(PutText(control.Get(), L"Language", kLanguage))) return std::nullopt;
    // A window handle is 32 bits wide in both widths of the program.
    PutInteger(control.Get(), L"SitehWnd", static_cast<int32_t>(reinterpret_cast<intptr_t>(site)));
    return TScriptDispatch(std::move(control));
}

int32_t TScriptDispatch::Timeout()
{
    TVariant value;
    if (FAILED(GetProperty(control_.Get(), L"Timeout", value))) return kNoScriptTimeout;
    return VariantInteger(value.Value());
}

// A refused value goes unreported; Timeout reads back what the control really holds.
void TScriptDispatch::SetTimeout(int32_t milliseconds) { PutInteger(control_.Get(), L"Timeout", milliseconds); }

std::optional<TScriptError> TScriptDispatch::AddCode(const std::string& code)
{
    const HRESULT hr = CallWithText(control_.Get(), L"AddCode", code, nullptr);
    if (SUCCEEDED(hr)) return std::nullopt;
    return TakeError(hr);
}

std::optional<TScriptError> TScriptDispatch::Run(const std::string& procedure, const std::vector<std::string>& arguments)
{
    const TComPtr<IScriptControl> control = control_.As<IScriptControl>(kIID_IScriptControl);
    // The procedure was never called here, so with an empty Error object the number becomes
    // E_NOINTERFACE itself, -2147467262.
    if (!control) return TakeError(E_NOINTERFACE);
    TSafeArray parameters = ParameterArray(arguments);
    if (!parameters) return ParameterArrayError();
    const TBstr name = BstrFromAnsi(procedure);
    // Run wants the address of an array pointer, so it gets that of a local copy, while
    // `parameters` stays the owner. What the procedure returns goes into `result` and is not
    // passed on.
    SAFEARRAY* array = parameters.Get();
    TVariant result;
    const HRESULT hr = control->Run(name.Get(), &array, result.Get());
    if (SUCCEEDED(hr)) return std::nullopt;
    return TakeError(hr);
}

std::optional<TScriptError> TScriptDispatch::Eval(const std::string& expression, std::string& value)
{
    TVariant result;
    const HRESULT hr = CallWithText(control_.Get(), L"Eval", expression, result.Get());
    if (FAILED(hr)) {
        // Emptied so that the caller does not take text left from an earlier evaluation for this
        // one's value.
        value.clear();
        return TakeError(hr);
    }
    value = VariantText(result.Value());
    return std::nullopt;
}

TScriptError TScriptDispatch::TakeError(HRESULT result)
{
    TScriptError error;
    TVariant object;
    // The type is checked before the pointer is used, as pdispVal has a meaning only in a
    // VT_DISPATCH variant.
    if (SUCCEEDED(GetProperty(control_.Get(), L"Error", object)) && object.Value().vt == VT_DISPATCH &&
        object.Value().pdispVal) {
        ReadErrorObject(object.Value().pdispVal, error);
        // Without this, a later call that fails before the engine runs would find this error's
        // number still there and report it in place of its own result.
        Call(object.Value().pdispVal, L"Clear", DISPATCH_METHOD, nullptr, 0, nullptr);
    }
    // A call the engine never ran (a procedure it does not know, a wrong argument count) leaves the
    // Error object empty: the call's own result is the number then.
    if (error.Number == 0) error.Number = static_cast<int32_t>(result);
    return error;
}
