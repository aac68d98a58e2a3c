/*
 * Passes the bytes Qt writes on to a standard stream; the device opens itself when constructed, so
 * it takes writes at once.
 */
#include "richtext/CStreamDevice.h"

#include <ostream>

namespace quorvane
{
CStreamDevice::CStreamDevice(std::ostream& out) : m_out(out)
{
    open(QIODevice::WriteOnly);
}

qint64 CStreamDevice::readData(char*, qint64)
{
    return -1;
}

qint64 CStreamDevice::writeData(const char* data, qint64 size)
{
    if (!m_out.write(data, static_cast<std::streamsize>(size)))
        return -1;
    return size;
}
} // namespace quorvane
