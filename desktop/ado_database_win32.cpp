// Database connections over ADO: a connection object opened with the user's connection string, queries
// walked forward as recordsets, statements run without a recordset, and the text of a field's value.
#include "desktop/ado_database_win32.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include <windows.h>

#include <oleauto.h>

#include "desktop/com_ptr.h"
#include "desktop/database_field_text_win32.h"
#include "desktop/ole_values.h"
#include "interpreter/text_encodings.h"

// No library of the toolchain holds ADO's class and interface ids: they are defined here, and only here.
#include <initguid.h>

#include <adoid.h>
// The toolchain's header repeats each coclass typedef in a bare statement ("Connection;") that C++
// accepts only permissively: this file is built with -fpermissive.
#include <adoint.h>

namespace {

// ---- Field values ----

// The access to an array's elements, given back when it goes.
class TArrayDataLock {
public:
    explicit TArrayDataLock(SAFEARRAY* array) : array_(array)
    {
        if (FAILED(::SafeArrayAccessData(array_, &data_))) data_ = nullptr;
    }
    ~TArrayDataLock()
    {
        if (data_) ::SafeArrayUnaccessData(array_);
    }
    TArrayDataLock(const TArrayDataLock&) = delete;
    TArrayDataLock& operator=(const TArrayDataLock&) = delete;

    const char* Bytes() const { return static_cast<const char*>(data_); }

private:
    SAFEARRAY* array_;
    void* data_ = nullptr;
};

// The bytes of a one-dimensional byte array; none for any other shape.
std::string ArrayBytes(SAFEARRAY* array)
{
    if (array == nullptr || ::SafeArrayGetDim(array) != 1) return {};
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(::SafeArrayGetLBound(array, 1, &lower)) || FAILED(::SafeArrayGetUBound(array, 1, &upper))) return {};
    const int64_t count = int64_t{upper} - int64_t{lower} + 1;
    if (count <= 0) return {};
    const TArrayDataLock lock(array);
    if (!lock.Bytes()) return {};
    return std::string(lock.Bytes(), static_cast<size_t>(count));
}

// ---- Failures ----

// The text of a failure nothing else explains.
std::string ResultCodeText(HRESULT result)
{
    char text[40];
    std::snprintf(text, sizeof text, "ADO error 0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The error object the failed call left on this thread, taken before any other call replaces it.
TComPtr<IErrorInfo> TakeThreadError()
{
    TComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.Put()) != S_OK) info.Reset();
    return info;
}

std::string ThreadErrorText(IErrorInfo* info)
{
    if (!info) return {};
    BSTR description = nullptr;
    if (FAILED(info->GetDescription(&description))) return {};
    const TBstr owned(description);
    return owned ? AnsiFromBstr(owned.Get()) : std::string();
}

// A number as a collection's index; it owns nothing and needs no clearing.
VARIANT IndexValue(LONG index)
{
    VARIANT value;
    ::VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = index;
    return value;
}

TComPtr<ADOErrors> ErrorsOf(_ADOConnection* connection)
{
    TComPtr<ADOErrors> errors;
    if (connection && FAILED(connection->get_Errors(errors.Put()))) errors.Reset();
    return errors;
}

// The descriptions of the connection's errors, in their order.
std::string ConnectionErrorsText(_ADOConnection* connection)
{
    const TComPtr<ADOErrors> errors = ErrorsOf(connection);
    long count = 0;
    if (!errors || FAILED(errors->get_Count(&count))) return {};
    std::string text;
    for (long i = 0; i < count; ++i) {
        TComPtr<ADOError> error;
        if (FAILED(errors->get_Item(IndexValue(i), error.Put())) || !error) continue;
        BSTR description = nullptr;
        if (FAILED(error->get_Description(&description))) continue;
        const TBstr owned(description);
        const std::string line = owned ? AnsiFromBstr(owned.Get()) : std::string();
        if (line.empty()) continue;
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

// Forgets the errors of earlier calls (the connection's and this thread's error object), so that a
// failure reports its own.
void ForgetEarlierErrors(_ADOConnection* connection)
{
    ::SetErrorInfo(0, nullptr);
    if (const TComPtr<ADOErrors> errors = ErrorsOf(connection)) errors->Clear();
}

// What a failed call on `connection` reports. A reason that repeats the connection string (which may
// hold a password) is replaced by the result code.
[[noreturn]] void ThrowAdoFailure(HRESULT result, _ADOConnection* connection, const std::string& connectionString)
{
    const TComPtr<IErrorInfo> threadError = TakeThreadError();
    std::string reason = ConnectionErrorsText(connection);
    if (reason.empty()) reason = ThreadErrorText(threadError.Get());
    const bool tellsSecret = !connectionString.empty() && reason.find(connectionString) != std::string::npos;
    if (reason.empty() || tellsSecret) reason = ResultCodeText(result);
    throw TDatabaseError(reason);
}

// ---- Queries ----

class TAdoQuery final : public TDatabaseQuery {
public:
    TAdoQuery(TComPtr<_ADORecordset> recordset, TComPtr<_ADOConnection> connection, std::string connectionString)
        : recordset_(std::move(recordset)), connection_(std::move(connection)), connectionString_(std::move(connectionString))
    {
    }
    ~TAdoQuery() override
    {
        if (IsOpen()) recordset_->Close();
    }

    bool NextRow() override
    {
        // A statement that gives no rows leaves the recordset closed.
        if (!IsOpen()) return false;
        ForgetEarlierErrors(connection_.Get());
        if (started_) Check(recordset_->MoveNext());
        started_ = true;
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        Check(recordset_->get_EOF(&atEnd));
        return atEnd == VARIANT_FALSE;
    }

    size_t FieldCount() override
    {
        ForgetEarlierErrors(connection_.Get());
        long count = 0;
        Check(Fields()->get_Count(&count));
        return count > 0 ? static_cast<size_t>(count) : 0;
    }

    std::string FieldText(size_t index) override
    {
        ForgetEarlierErrors(connection_.Get());
        TComPtr<ADOField> field;
        Check(Fields()->get_Item(IndexValue(static_cast<LONG>(index)), field.Put()));
        TVariant value;
        Check(field->get_Value(value.Put()));
        return DatabaseFieldText(value.Value());
    }

private:
    bool IsOpen() const
    {
        LONG state = adStateClosed;
        return SUCCEEDED(recordset_->get_State(&state)) && (state & adStateOpen) != 0;
    }

    TComPtr<ADOFields> Fields()
    {
        TComPtr<ADOFields> fields;
        Check(recordset_->get_Fields(fields.Put()));
        return fields;
    }

    void Check(HRESULT result) const
    {
        if (FAILED(result)) ThrowAdoFailure(result, connection_.Get(), connectionString_);
    }

    // First member, as in the connection: the query may outlive the connection object.
    TComScope com_;
    TComPtr<_ADORecordset> recordset_;
    TComPtr<_ADOConnection> connection_;
    std::string connectionString_;
    bool started_ = false;
};

// ---- Connections ----

// The rows affected that a statement reported; 0 when it did not say (ADO gives -1 then).
int64_t RowsAffected(const VARIANT& reported)
{
    TVariant number;
    if (FAILED(::VariantChangeType(number.Get(), const_cast<VARIANT*>(&reported), 0, VT_I8))) return 0;
    return number.Value().llVal > 0 ? number.Value().llVal : 0;
}

class TAdoDatabase final : public TScriptDatabase {
public:
    ~TAdoDatabase() override
    {
        if (Connected()) connection_->Close();
    }

    void Open(const std::string& connectionString) override
    {
        connectionString_ = connectionString;
        ForgetEarlierErrors(connection_.Get());
        if (!connection_) Create();
        const TBstr text = BstrFromAnsi(connectionString);
        Check(connection_->put_ConnectionString(text.Get()));
        // The same text once more as Open's own: some ADO versions open only what they are handed there.
        Check(connection_->Open(text.Get(), nullptr, nullptr, adOptionUnspecified));
    }

    bool Connected() override
    {
        LONG state = adStateClosed;
        return connection_ && SUCCEEDED(connection_->get_State(&state)) && (state & adStateOpen) != 0;
    }

    void Close() override
    {
        if (!Connected()) return;
        ForgetEarlierErrors(connection_.Get());
        Check(connection_->Close());
    }

    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string& sql) override
    {
        RequireOpen();
        ForgetEarlierErrors(connection_.Get());
        TComPtr<_ADORecordset> recordset;
        Check(::CoCreateInstance(CLSID_CADORecordset, nullptr, CLSCTX_INPROC_SERVER, IID_IADORecordset,
                                 recordset.PutVoid()));
        TVariant source;
        source.Get()->vt = VT_BSTR;
        source.Get()->bstrVal = BstrFromAnsi(sql).Release();
        TVariant activeConnection;
        activeConnection.Get()->vt = VT_DISPATCH;
        activeConnection.Get()->pdispVal = connection_.Get();
        connection_->AddRef();
        Check(recordset->Open(source.Value(), activeConnection.Value(), adOpenForwardOnly, adLockReadOnly, adCmdText));
        return std::make_unique<TAdoQuery>(std::move(recordset), connection_.As<_ADOConnection>(IID_IADOConnection),
                                           connectionString_);
    }

    int64_t Execute(const std::string& sql) override
    {
        RequireOpen();
        ForgetEarlierErrors(connection_.Get());
        const TBstr text = BstrFromAnsi(sql);
        TVariant affected;
        TComPtr<_ADORecordset> noRows;
        Check(connection_->Execute(text.Get(), affected.Get(), long{adCmdText} | long{adExecuteNoRecords}, noRows.Put()));
        return RowsAffected(affected.Value());
    }

private:
    void Create()
    {
        Check(::CoCreateInstance(CLSID_CADOConnection, nullptr, CLSCTX_INPROC_SERVER, IID_IADOConnection,
                                 connection_.PutVoid()));
    }

    void RequireOpen()
    {
        if (!Connected()) throw TDatabaseError("The connection is not open.");
    }

    void Check(HRESULT result) const
    {
        if (FAILED(result)) ThrowAdoFailure(result, connection_.Get(), connectionString_);
    }

    // First member: COM stays up until the ADO objects below are gone.
    TComScope com_;
    TComPtr<_ADOConnection> connection_;
    std::string connectionString_;
};

}  // namespace

std::string DatabaseFieldText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_ARRAY | VT_UI1:
        return StreamToHex(ArrayBytes(value.parray));
    default:
        return VariantText(value);
    }
}

std::unique_ptr<TScriptDatabase> NewAdoDatabase() { return std::make_unique<TAdoDatabase>(); }
