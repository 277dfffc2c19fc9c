// Database connections over ADO, with the user's connection string as ADO reads it.
#pragma once

#include <memory>

#include "interpreter/script_databases.h"

std::unique_ptr<TScriptDatabase> NewAdoDatabase();
