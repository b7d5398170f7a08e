/*
 * Wraps an SQLite connection and its prepared statements, passing the result codes it checks to
 * Require. A statement is compiled once; after that With rewinds it and binds new values, Step
 * moves to a row, and Number and Text read that row.
 */
#include "Sqlite.h"

#include "Bench.h"

#include <sqlite3.h>

namespace qv {

TSqlite::TSqlite(const std::string& path)
{
    Require(sqlite3_open(path.c_str(), &connection_) == SQLITE_OK);
    Execute("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
}

TSqlite::~TSqlite()
{
    sqlite3_close(connection_);
}

void TSqlite::Execute(const char* sql)
{
    Require(sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
}

TStatement::TStatement(TSqlite& database, const char* sql)
{
    Require(sqlite3_prepare_v2(database.connection_, sql, -1, &statement_, nullptr) == SQLITE_OK);
}

TStatement::~TStatement()
{
    sqlite3_finalize(statement_);
}

bool TStatement::Step()
{
    const int result = sqlite3_step(statement_);
    Require(result == SQLITE_ROW || result == SQLITE_DONE);
    return result == SQLITE_ROW;
}

// Columns count from 0, whereas the parameters that Bind fills count from 1.
std::int64_t TStatement::Number(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string TStatement::Text(int column) const
{
    return reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
}

// Bind depends on this: SQLite refuses new values for a statement that has been stepped and not
// reset.
void TStatement::Reset()
{
    sqlite3_reset(statement_);
}

void TStatement::Bind(int position, std::int64_t number)
{
    Require(sqlite3_bind_int64(statement_, position, number) == SQLITE_OK);
}

void TStatement::Bind(int position, std::string_view text)
{
    // SQLITE_TRANSIENT has SQLite copy the text, so the caller's string may go before the next
    // Step.
    Require(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) == SQLITE_OK);
}

}  // namespace qv
