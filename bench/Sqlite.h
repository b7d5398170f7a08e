#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// Just enough of SQLite to serve as a reference. Any failure abandons the benchmark.

namespace qv {

/// With a rollback journal and full flushing.
class TSqlite {
public:
    explicit TSqlite(const std::string& path);
    TSqlite(const TSqlite&) = delete;
    TSqlite& operator=(const TSqlite&) = delete;
    ~TSqlite();

    void Execute(const char* sql);

private:
    friend class TStatement;
    sqlite3* connection_ = nullptr;
};

class TStatement {
public:
    TStatement(TSqlite& database, const char* sql);
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    ~TStatement();

    /// Rewinds the statement and gives its parameters these values.
    template <class... Value>
    TStatement& With(const Value&... values)
    {
        Reset();
        int position = 0;
        (Bind(++position, values), ...);
        return *this;
    }

    /// False when there is no further row.
    bool Step();

    std::int64_t Number(int column) const;
    std::string Text(int column) const;

private:
    void Reset();
    void Bind(int position, std::int64_t number);
    void Bind(int position, std::string_view text);

    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace qv
