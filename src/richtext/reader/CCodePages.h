#pragma once

#include "export/CCodePage.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace quorvane
{
// Text that comes as bytes of a code page waits here until something else comes, so that a character of two
// bytes decodes whole whether its bytes came as escapes or as they are. Each page is made once, and every
// page that does not exist is read as 1252 with that page's table: a document naming thousands of pages costs
// no more than one naming a few.
class CCodePages
{
public:
    void Append(char byte) { m_bytes.append(byte); }
    bool HasBytes() const { return !m_bytes.isEmpty(); }
    // Whether the bytes waiting end in the first byte of a double-byte character of the page.
    bool WaitsForTrailByte(int codePage);
    // The bytes waiting, decoded in the code page; none wait afterwards.
    QString Take(int codePage);

private:
    CCodePage& Page(int codePage);

    std::map<int, std::unique_ptr<CCodePage>> m_made;
    std::map<int, CCodePage*> m_pages; // every page asked for, the ones that do not exist included
    QByteArray m_bytes;
};
} // namespace quorvane
