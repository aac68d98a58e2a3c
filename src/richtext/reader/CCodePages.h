#pragma once

#include "richtext/reader/CCodePage.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace quorvane
{
// Text that comes as bytes of a code page waits here until something else comes, so that a character of two
// bytes decodes whole whether its bytes came as escapes or as they are. Each page is made once.
class CCodePages
{
public:
    void Append(char byte) { m_bytes.append(byte); }
    bool HasBytes() const { return !m_bytes.isEmpty(); }
    // The bytes waiting, decoded in the code page; none wait afterwards.
    QString Take(int codePage);

private:
    std::map<int, std::unique_ptr<CCodePage>> m_pages;
    QByteArray m_bytes;
};
} // namespace quorvane
