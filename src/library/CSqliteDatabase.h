#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace quorvane
{
// One connection to an SQLite database file; failures throw SqlError.
class CSqliteDatabase
{
public:
    // Opens the file, making it when it is missing.
    explicit CSqliteDatabase(const std::string& path);
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;
    ~CSqliteDatabase();

    // Runs fixed statements of the program's own (never text from outside).
    void Exec(std::string_view sql);
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};
} // namespace quorvane
