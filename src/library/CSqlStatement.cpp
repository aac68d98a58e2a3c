/*
 * Prepares one SQL text and carries it through binding, stepping, reading and resetting, so that
 * one compiled statement serves many rounds of values. Run and Insert drive Step to its end and
 * reset afterwards. A caller that loops over Step itself must call Reset before binding again,
 * because SQLite refuses to bind to a running statement.
 */
#include "library/CSqlStatement.h"

#include "library/SqlError.h"

#include <sqlite3.h>

namespace quorvane
{
namespace
{
[[noreturn]] void Throw(sqlite3* db, int code)
{
    // The low byte is the primary code: SQLITE_IOERR_READ, 266, is kept as 10.
    throw SqlError(code & 0xff, sqlite3_errmsg(db));
}
} // namespace

CSqlStatement::CSqlStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK)
        Throw(db, code);
}

CSqlStatement::~CSqlStatement()
{
    sqlite3_finalize(m_statement);
}

CSqlStatement& CSqlStatement::Bind(int index, std::int64_t value)
{
    const int code = sqlite3_bind_int64(m_statement, index, value);
    if (code != SQLITE_OK)
        Throw(m_db, code);
    return *this;
}

CSqlStatement& CSqlStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end after this call.
    const int code =
        sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        Throw(m_db, code);
    return *this;
}

bool CSqlStatement::Step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(m_statement);
    Throw(m_db, code);
}

void CSqlStatement::Run()
{
    while (Step())
    {
    }
    Reset();
}

std::int64_t CSqlStatement::Insert()
{
    Run();
    return sqlite3_last_insert_rowid(m_db);
}

void CSqlStatement::Reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the old values; cleared parameters read as NULL.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t CSqlStatement::Int(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string CSqlStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count keeps text that holds zero bytes whole; NULL becomes an empty string.
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}
} // namespace quorvane
