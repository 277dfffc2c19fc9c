// Database connections over ODBC, with a connection string that names an ODBC driver or data source.
#pragma once

#include <memory>

#include "interpreter/script_databases.h"

std::unique_ptr<TScriptDatabase> NewOdbcDatabase();
