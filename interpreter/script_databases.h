// What the database commands need of a database: connections opened with a connection string, queries
// walked row by row with every field as text, and statements that report the rows they changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A failure the database reported (a connection that would not open, a statement it refused), with the
// database's own reason. The reason never holds the connection string.
class TDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open query: rows are read one at a time, from the first.
class TDatabaseQuery {
public:
    virtual ~TDatabaseQuery() = default;
    // Moves to the next row (the first at the first call); false at the end.
    virtual bool NextRow() = 0;
    // The number of fields of the current row.
    virtual size_t FieldCount() = 0;
    // The text of field `index` (from 0) of the current row: a NULL reads empty, binary data as
    // hexadecimal digits, a character outside the code page as "?".
    virtual std::string FieldText(size_t index) = 0;
};

// One connection of a run's list. Every operation throws TDatabaseError on a failure; going closes
// what is still open and never throws.
class TScriptDatabase {
public:
    virtual ~TScriptDatabase() = default;
    virtual void Open(const std::string& connectionString) = 0;
    virtual bool Connected() = 0;
    virtual void Close() = 0;
    // The query's rows; the query is closed when the object goes.
    virtual std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string& sql) = 0;
    // Runs a statement; the number of rows it affected (0 when the database does not say).
    virtual int64_t Execute(const std::string& sql) = 0;
};

// Makes the connection objects of the database commands.
class ScriptDatabases {
public:
    // A new, unopened connection fit for `connectionString` (which one serves it may depend on the text).
    virtual std::unique_ptr<TScriptDatabase> NewConnection(const std::string& connectionString) = 0;

protected:
    ~ScriptDatabases() = default;
};

// The run's connection list: a handle is a position counted from 1; entries stay until the run ends.
struct TRunDatabases {
    std::vector<std::unique_ptr<TScriptDatabase>> Connections;
};
