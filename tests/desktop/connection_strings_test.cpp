// Connection strings: their pairs, the layer each goes to, the form ODBC gets and the masked form.
#include "desktop/connection_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reduces the parsed pairs to keys and values in the order they were parsed, as standard pairs
// that EXPECT_EQ can compare and print.
Pairs KeysAndValues(const std::string& text)
{
    Pairs pairs;
    for (const TConnectionPair& pair : ParseConnectionString(text)) pairs.emplace_back(pair.Key, pair.Value);
    return pairs;
}

TEST(ConnectionStringsTest, PairsAreCutAtSemicolonsOutsideBracesAndQuotes)
{
    // Inside braces "}}" stands for one "}" and a semicolon is text, so {a;b}};c} reads as a;b};c.
    // Quotes work the same way with a doubled quote. An unclosed brace takes the rest of the
    // string. Pieces without "=" or without a key are dropped, and only the first "=" divides:
    // Key=a=b has the value a=b.
    const struct {
        std::string text;
        Pairs pairs;
    } cases[] = {
        {"Driver={SQLite3};Database=a.db", {{"Driver", "SQLite3"}, {"Database", "a.db"}}},
        {"  DSN = books ; UID=me;", {{"DSN", "books"}, {"UID", "me"}}},
        {"PWD={a;b}};c};UID=x", {{"PWD", "a;b};c"}, {"UID", "x"}}},
        {"Password=\"it;s\";Extended Properties='x=1;y=''2'''", {{"Password", "it;s"}, {"Extended Properties", "x=1;y='2'"}}},
        {"junk;;=novalue;Key=a=b", {{"Key", "a=b"}}},
        {"PWD={unclosed;UID=x", {{"PWD", "unclosed;UID=x"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeysAndValues(c.text), c.pairs);
    }
}

TEST(ConnectionStringsTest, DriversDataSourcesAndTheOdbcProviderGoToOdbc)
{
    // A Provider outweighs a DSN: SQLOLEDB with DSN=books still goes to ADO. MSDASQL, the OLE DB
    // provider for ODBC, counts with a version such as ".1" but not as the start of a longer name.
    const struct {
        std::string text;
        TDatabaseLayer layer;
    } cases[] = {
        {"Driver={SQLite3};Database=a.db", TDatabaseLayer::Odbc},
        {"dsn=books", TDatabaseLayer::Odbc},
        {" FILEDSN = c:\\books.dsn", TDatabaseLayer::Odbc},
        {"Provider=MSDASQL;DSN=books", TDatabaseLayer::Odbc},
        {"provider = msdasql.1;Driver={SQL Server}", TDatabaseLayer::Odbc},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb", TDatabaseLayer::Ado},
        {"Provider=SQLOLEDB;DSN=books", TDatabaseLayer::Ado},
        {"Provider=MSDASQL2;DSN=books", TDatabaseLayer::Ado},
        {"Data Source=books", TDatabaseLayer::Ado},
        // A key's name inside a braced value names nothing.
        {"Extended Properties={DSN=books}", TDatabaseLayer::Ado},
        {"", TDatabaseLayer::Ado},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DatabaseLayerFor(c.text), c.layer);
    }
}

TEST(ConnectionStringsTest, OdbcIsGivenTheStringWithoutItsProvider)
{
    // Only the Provider pair is cut out, with its spaces and one semicolon; the other pairs keep
    // their braces, as ODBC has to parse them again.
    const struct {
        std::string text;
        std::string odbc;
    } cases[] = {
        {"Provider=MSDASQL;DSN=books;UID=me", "DSN=books;UID=me"},
        {"DSN=books; Provider = MSDASQL.1 ;PWD={a;b}", "DSN=books;PWD={a;b}"},
        {"Driver={SQLite3};Database=a.db", "Driver={SQLite3};Database=a.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OdbcConnectionString(c.text), c.odbc);
    }
}

TEST(ConnectionStringsTest, PasswordValuesAreMasked)
{
    // The key decides, not the value, so UID=pwd stays. A longer key that ends in Password is
    // masked too. An unclosed brace is masked to the end, and an empty password also becomes ***,
    // so the result does not tell whether one was set.
    const struct {
        std::string text;
        std::string masked;
    } cases[] = {
        {"DSN=books;UID=me;PWD=hunter2", "DSN=books;UID=me;PWD=***"},
        {"pwd={hun;ter2};UID=me", "pwd=***;UID=me"},
        {"Password = 'it''s;x' ;UID=me", "Password = ***;UID=me"},
        {"Provider=x;Jet OLEDB:Database Password=abc;Data Source=a", "Provider=x;Jet OLEDB:Database Password=***;Data Source=a"},
        {"PWD={unclosed;UID=x", "PWD=***"},
        {"DSN=books;UID=pwd", "DSN=books;UID=pwd"},
        {"PWD=", "PWD=***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MaskPasswords(c.text), c.masked);
    }
}

}  // namespace
