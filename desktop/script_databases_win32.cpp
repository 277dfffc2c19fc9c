// A new connection over ODBC for a string naming an ODBC driver, data source or ADO's ODBC provider;
// over ADO for any other.
#include "desktop/script_databases_win32.h"

#include "desktop/ado_database_win32.h"
#include "desktop/connection_strings.h"
#include "desktop/odbc_database_win32.h"

std::unique_ptr<TScriptDatabase> TScriptDatabases::NewConnection(const std::string& connectionString)
{
    if (DatabaseLayerFor(connectionString) == TDatabaseLayer::Odbc) return NewOdbcDatabase();
    return NewAdoDatabase();
}
