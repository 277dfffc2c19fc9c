// Database connections over ADO.
#include "desktop/ado_database_win32.h"

namespace {

class TAdoPlaceholder final : public TScriptDatabase {
public:
    void Open(const std::string&) override { Fail(); }
    bool Connected() override { return false; }
    void Close() override {}
    std::unique_ptr<TDatabaseQuery> OpenQuery(const std::string&) override { Fail(); }
    int64_t Execute(const std::string&) override { Fail(); }

private:
    [[noreturn]] static void Fail() { throw TDatabaseError("ADO connections are not available."); }
};

}  // namespace

std::unique_ptr<TScriptDatabase> NewAdoDatabase() { return std::make_unique<TAdoPlaceholder>(); }
