/*
 * Owns one SQLite connection and turns failed result codes into SqlError with the primary code.
 */
#include "library/CSqliteDatabase.h"

#include "library/SqlError.h"

#include <sqlite3.h>

namespace quorvane
{
CSqliteDatabase::CSqliteDatabase(const std::string& path)
{
    // NOMUTEX leaves out the connection's own lock, so two threads must not use it at the same
    // time.
    const int code = sqlite3_open_v2(
        path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK)
    {
        // The message is copied before the close frees it; the destructor does not run when a
        // constructor throws.
        const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        sqlite3_close(m_db);
        throw SqlError(code & 0xff, message);
    }
    sqlite3_extended_result_codes(m_db, 0);
    // Another connection (the background refresh) may hold the write lock for a moment.
    sqlite3_busy_timeout(m_db, 5000);
}

CSqliteDatabase::~CSqliteDatabase()
{
    sqlite3_close_v2(m_db);
}

void CSqliteDatabase::Exec(std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a view may lack.
    const std::string statements(sql);
    char* error = nullptr;
    const int code = sqlite3_exec(m_db, statements.c_str(), nullptr, nullptr, &error);
    if (code == SQLITE_OK)
        return;
    const std::string message = error != nullptr ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw SqlError(code & 0xff, message);
}
} // namespace quorvane
