#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane
{
// One prepared statement. Values only ever reach SQL as bound parameters; failures throw SqlError.
class CSqlStatement
{
public:
    CSqlStatement(sqlite3* db, std::string_view sql);
    CSqlStatement(const CSqlStatement&) = delete;
    CSqlStatement& operator=(const CSqlStatement&) = delete;
    ~CSqlStatement();

    // Parameters count from 1.
    CSqlStatement& Bind(int index, std::int64_t value);
    CSqlStatement& Bind(int index, std::string_view text);
    // True while a row is ready to be read.
    bool Step();
    // Runs a statement that returns no rows, then makes it ready for new parameters.
    void Run();
    // Runs an INSERT like Run and returns the rowid of the row it added. Cheaper than RETURNING, which
    // makes the statement open a savepoint (and the full-text table write out its pending terms).
    std::int64_t Insert();
    void Reset();

    // Columns count from 0.
    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};
} // namespace quorvane
