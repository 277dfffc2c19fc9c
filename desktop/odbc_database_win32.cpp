// Database connections over ODBC, through the wide-character entry points only.
#include "desktop/odbc_database_win32.h"

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/ansi_text.h"
#include "desktop/connection_strings.h"
#include "interpreter/text_encodings.h"

namespace {

// Field data is read in pieces of this many bytes.
constexpr SQLLEN kChunkBytes = 8192;

// ---- Handles ----

// One owner of one ODBC handle of the kind `Type`.
template <SQLSMALLINT Type>
class TSqlHandle {
public:
    TSqlHandle() = default;
    ~TSqlHandle() { Reset(); }
    TSqlHandle(const TSqlHandle&) = delete;
    TSqlHandle& operator=(const TSqlHandle&) = delete;
    // The source is left empty, so that one handle is never freed by two owners.
    TSqlHandle(TSqlHandle&& other) noexcept : handle_(std::exchange(other.handle_, SQLHANDLE{})) {}

    SQLHANDLE Get() const { return handle_; }
    // For calls that write a new handle: the old one is freed first, because the call overwrites
    // it without looking.
    SQLHANDLE* Receive()
    {
        Reset();
        return &handle_;
    }
    void Reset()
    {
        // The member is emptied before the handle is freed, so a second Reset does nothing.
        if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(Type, std::exchange(handle_, SQLHANDLE{}));
    }

private:
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

using TEnvironment = TSqlHandle<SQL_HANDLE_ENV>;
using TConnectionHandle = TSqlHandle<SQL_HANDLE_DBC>;
using TStatement = TSqlHandle<SQL_HANDLE_STMT>;

// SQL_SUCCESS_WITH_INFO means the call did its work and left a diagnostic. SQL_NO_DATA does not
// count as success here, so callers that accept it must test for it before they call Check.
bool Succeeded(SQLRETURN result) { return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO; }

// ---- Errors ----

// The diagnostic messages of a handle, joined; a fixed text when there are none.
std::string DiagnosticText(SQLSMALLINT type, SQLHANDLE handle, const char* fallback)
{
    std::string text;
    // Diagnostic records count from 1. The loop ends at the first number without a record, or at
    // once for a null handle, which leaves the fallback text.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN result =
            SQLGetDiagRecW(type, handle, record, state, &nativeError, message, SQL_MAX_MESSAGE_LENGTH, &length);
        if (!Succeeded(result)) break;
        if (!text.empty()) text += ' ';
        // `length` is the length of the full message, even when the buffer took less, so it is
        // capped at what the buffer can hold besides its terminator: with a buffer of 512, a
        // message of 700 characters gives 511.
        const size_t size = std::min<size_t>(static_cast<size_t>(length), SQL_MAX_MESSAGE_LENGTH - 1);
        text += AnsiFromWide(reinterpret_cast<const wchar_t*>(message), size);
    }
    return text.empty() ? fallback : text;
}

// The diagnostics are read before the throw, since unwinding may free the very handle that holds
// them.
[[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE handle, const char* fallback)
{
    throw TDatabaseError(DiagnosticText(type, handle, fallback));
}

// `handle` must be the one that carries the diagnostics of the call. When an allocation fails that
// is the parent handle, not the one that was to be made.
void Check(SQLRETURN result, SQLSMALLINT type, SQLHANDLE handle, const char* fallback)
{
    if (!Succeeded(result)) Fail(type, handle, fallback);
}

std::wstring Wide(const std::string& text) { return WideFromAnsi(text); }
// ODBC takes a non-const pointer, hence the non-const string. The pointer is valid only while
// `text` lives unchanged; the string's own terminator is what SQL_NTS looks for.
SQLWCHAR* SqlText(std::wstring& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

bool IsBinaryType(SQLSMALLINT type) { return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY; }

// ---- Fields ----

// Reads one field in pieces: UTF-16 text, or the bytes of a binary field. None for NULL.
template <typename Unit>
std::optional<std::basic_string<Unit>> ReadField(SQLHANDLE statement, SQLUSMALLINT column, SQLSMALLINT targetType)
{
    // A text piece ends in a terminator that is not part of the data; a binary piece has none.
    constexpr SQLLEN kTerminatorBytes = sizeof(Unit) == 1 ? 0 : sizeof(Unit);
    std::basic_string<Unit> data;
    // The chunk size is in bytes, the buffer in units: 8192 bytes are 4096 wide characters.
    std::vector<Unit> buffer(static_cast<size_t>(kChunkBytes) / sizeof(Unit));
    // SQLGetData continues where the previous call on the same column stopped, so repeating the
    // same call walks through the field.
    for (bool first = true;; first = false) {
        SQLLEN available = 0;
        const SQLRETURN result = SQLGetData(statement, column, targetType, buffer.data(), kChunkBytes, &available);
        // Reached when the earlier pieces already took everything, as can happen when the driver
        // never told the total. The value is complete, not NULL.
        if (result == SQL_NO_DATA) return data;
        if (!Succeeded(result)) Fail(SQL_HANDLE_STMT, statement, "A field could not be read.");
        if (available == SQL_NULL_DATA) {
            if (first) return std::nullopt;
            return data;
        }
        // `available` counts the bytes left before this call, without terminator. Wide text of
        // 5000 characters reports 10000, more than 8190, so 4095 characters are taken; the next
        // call reports 1810 and adds the last 905. SQL_NO_TOTAL means more data of unknown size,
        // so the piece counts as full.
        const bool truncated = available == SQL_NO_TOTAL || available > kChunkBytes - kTerminatorBytes;
        const SQLLEN bytes = truncated ? kChunkBytes - kTerminatorBytes : available;
        data.append(buffer.data(), static_cast<size_t>(bytes) / sizeof(Unit));
        if (!truncated) return data;
    }
}

// The field as the commands read it: text in the code page, binary data as hexadecimal digits, NULL empty.
std::string FieldAsText(SQLHANDLE statement, SQLUSMALLINT column, bool binary)
{
    if (binary) {
        const std::optional<std::string> bytes = ReadField<char>(statement, column, SQL_C_BINARY);
        // NULL and a value of no bytes both end as empty text, so the caller cannot tell them
        // apart.
        return bytes ? StreamToHex(*bytes) : std::string();
    }
    const std::optional<std::wstring> text = ReadField<wchar_t>(statement, column, SQL_C_WCHAR);
    return text ? AnsiFromWide(*text) : std::string();
}

// ---- Queries ----

class TOdbcQuery final : public TDatabaseQuery {
public:
    // The columns are described through the member, as the parameter is empty after the move. If
    // that throws, the member still frees the statement.
    explicit TOdbcQuery(TStatement statement) : statement_(std::move(statement)) { DescribeColumns(); }

    bool NextRow() override
    {
        // A statement without result columns has no cursor, and fetching from it would be an error
        // rather than an end of rows.
        if (binaryColumns_.empty()) return false;
        const SQLRETURN result = SQLFetch(statement_.Get());
        if (result == SQL_NO_DATA) return false;
        Check(result, SQL_HANDLE_STMT, statement_.Get(), "The next row could not be read.");
        // Columns are read from left to right, the order that drivers may insist on for
        // SQLGetData. ODBC numbers them from 1, fields_ from 0.
        for (size_t column = 0; column < binaryColumns_.size(); ++column)
            fields_[column] = FieldAsText(statement_.Get(), static_cast<SQLUSMALLINT>(column + 1), binaryColumns_[column]);
        return true;
    }
    size_t FieldCount() override { return fields_.size(); }
    // An index past the last column gives empty text, and so does any field before the first
    // NextRow. After the last row the fields keep that row's values.
    std::string FieldText(size_t index) override { return index < fields_.size() ? fields_[index] : std::string(); }

private:
    void DescribeColumns()
    {
        SQLSMALLINT columns = 0;
        Check(SQLNumResultCols(statement_.Get(), &columns), SQL_HANDLE_STMT, statement_.Get(),
              "The result could not be read.");
        for (SQLSMALLINT column = 1; column <= columns; ++column) {
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLSMALLINT nameLength = 0;
            // Only the type is used; the null name buffer of length 0 asks for no name.
            Check(SQLDescribeColW(statement_.Get(), static_cast<SQLUSMALLINT>(column), nullptr, 0, &nameLength, &type,
                                  &size, &digits, &nullable),
                  SQL_HANDLE_STMT, statement_.Get(), "The result could not be read.");
            binaryColumns_.push_back(IsBinaryType(type));
        }
        // Sized here, so that FieldCount is right before a row is read.
        fields_.resize(binaryColumns_.size());
    }

    TStatement statement_;
    // Entry i belongs to ODBC column i + 1; the length doubles as the column count.
    std::vector<bool> binaryColumns_;
    std::vector<std::string> fields_;
};

// ---- Connections ----

class TOdbcDatabase final : public TScriptDatabase {
public:
    ~TOdbcDatabase() override { Close(); }

    void Open(const std::string& connectionString) override
    {
        // Opening again starts from nothing, and also clears handles left by an attempt that
        // failed halfway.
        Close();
        Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, environment_.Receive()), SQL_HANDLE_ENV, SQL_NULL_HANDLE,
              "ODBC is not available.");
        // The version must be set before a connection handle is allocated; ODBC refuses the
        // allocation otherwise.
        Check(SQLSetEnvAttr(environment_.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, environment_.Get(), "ODBC is not available.");
        Check(SQLAllocHandle(SQL_HANDLE_DBC, environment_.Get(), connection_.Receive()), SQL_HANDLE_ENV,
              environment_.Get(), "ODBC is not available.");
        std::wstring text = Wide(OdbcConnectionString(connectionString));
        // Without a parent window and with SQL_DRIVER_NOPROMPT no driver dialog appears: a
        // connection string that lacks something fails instead.
        Check(SQLDriverConnectW(connection_.Get(), nullptr, SqlText(text), SQL_NTS, nullptr, 0, nullptr,
                                SQL_DRIVER_NOPROMPT),
              SQL_HANDLE_DBC, connection_.Get(), "The connection did not open.");
        // Set last, so that Close disconnects only what did connect; after a failed attempt it
        // just frees the handles.
        connected_ = true;
    }

    bool Connected() override { return connected_; }

    void Close() override
    {
        // The order is fixed by ODBC: disconnect, free the connection, then free its environment.
        if (connected_) SQLDisconnect(connection_.Get());
        connected_ = false;
        connection_.Reset();
        environment_.Reset();
    }

    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string& sql) override
    {
        TStatement statement = Run(sql);
        return std::make_unique<TOdbcQuery>(std::move(statement));
    }

    int64_t Execute(const std::string& sql) override
    {
        bool noData = false;
        TStatement statement = Run(sql, &noData);
        if (noData) return 0;
        SQLLEN rows = 0;
        Check(SQLRowCount(statement.Get(), &rows), SQL_HANDLE_STMT, statement.Get(), "The rows affected are unknown.");
        // Drivers report -1 when they do not know the count, as for many SELECT statements; that
        // becomes 0.
        return rows < 0 ? 0 : static_cast<int64_t>(rows);
    }

private:
    // Runs the SQL as written on a new statement; `noData` tells of a statement that touched nothing.
    TStatement Run(const std::string& sql, bool* noData = nullptr)
    {
        if (!connected_) throw TDatabaseError("The connection is not open.");
        TStatement statement;
        Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.Get(), statement.Receive()), SQL_HANDLE_DBC,
              connection_.Get(), "No statement could be made.");
        std::wstring text = Wide(sql);
        const SQLRETURN result = SQLExecDirectW(statement.Get(), SqlText(text), SQL_NTS);
        // An UPDATE or DELETE that matches no row may answer SQL_NO_DATA. It is tested before
        // Check, which would throw.
        if (result == SQL_NO_DATA) {
            if (noData) *noData = true;
            return statement;
        }
        Check(result, SQL_HANDLE_STMT, statement.Get(), "The statement failed.");
        return statement;
    }

    // Declared before the connection, so it is also destroyed after it.
    TEnvironment environment_;
    TConnectionHandle connection_;
    bool connected_ = false;
};

}  // namespace

// The connection comes back unopened; until Open succeeds, queries throw.
std::unique_ptr<TScriptDatabase> NewOdbcDatabase() { return std::make_unique<TOdbcDatabase>(); }
