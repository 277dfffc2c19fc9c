// Database connections over ODBC.
#include "desktop/odbc_database_win32.h"

namespace {

class TOdbcPlaceholder final : public TScriptDatabase {
public:
    void Open(const std::string&) override { Fail(); }
    bool Connected() override { return false; }
    void Close() override {}
    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string&) override { Fail(); }
    int64_t Execute(const std::string&) override { Fail(); }

private:
    [[noreturn]] static void Fail() { throw TDatabaseError("ODBC connections are not available."); }
};

}  // namespace

std::unique_ptr<TScriptDatabase> NewOdbcDatabase() { return std::make_unique<TOdbcPlaceholder>(); }
