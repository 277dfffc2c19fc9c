// Connection strings read as key=value pairs: which database layer serves one, the form ODBC is given,
// and the form that may be shown (password values masked).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One "key=value" pair; `Begin` and `End` bound the whole pair in the text (the ";" after it excluded).
struct TConnectionPair {
    std::string Key;    // trimmed
    std::string Value;  // trimmed, without its braces or quotes
    size_t Begin = 0;
    size_t End = 0;
    size_t ValueBegin = 0;  // the value as written, braces or quotes included
    size_t ValueEnd = 0;
};

// The pairs in their order. Pairs are separated by ";"; a value in braces ({...}, "}}" for a brace)
// or quotes ("..." or '...', the quote doubled inside) may hold ";". A piece without "=" is no pair.
std::vector<TConnectionPair> ParseConnectionString(std::string_view text);

enum class TDatabaseLayer { Odbc, Ado };

// ODBC for a string naming a driver or data source (Driver=, DSN=, FileDSN=) without a provider, or
// naming ADO's ODBC provider (Provider=MSDASQL or MSDASQL.1); ADO for anything else.
TDatabaseLayer DatabaseLayerFor(std::string_view connectionString);
// The string as ODBC is given it: the Provider pair left out.
std::string OdbcConnectionString(std::string_view connectionString);
// A key whose value is a password: PWD, or any key holding "password" (any case).
bool IsPasswordKey(std::string_view key);
// The string with every password value (keys PWD or holding "password", any case) replaced by "***".
std::string MaskPasswords(std::string_view connectionString);
