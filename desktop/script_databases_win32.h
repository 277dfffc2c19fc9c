// The database connections of the interpreter host: each goes to ODBC or ADO by its connection string.
#pragma once

#include <memory>
#include <string>

#include "interpreter/script_databases.h"

class TScriptDatabases final : public ScriptDatabases {
public:
    std::unique_ptr<TScriptDatabase> NewConnection(const std::string& connectionString) override;
};
