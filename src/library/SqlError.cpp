/*
 * Tells an unusable index file from other failures, such as SQLITE_BUSY.
 */
#include "library/SqlError.h"

#include <sqlite3.h>

namespace quorvane
{
bool SqlError::IsDamage() const
{
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB || m_code == SQLITE_FORMAT;
}
} // namespace quorvane
