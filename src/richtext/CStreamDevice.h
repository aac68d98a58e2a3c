#pragma once

#include <QIODevice>

#include <iosfwd>

namespace quorvane
{
// A write-only, sequential device over a standard output stream, so that Qt's writers can write straight
// into a file being replaced whole (CAtomicFileWriter) instead of into memory first. A write that the stream
// refuses fails, and the stream keeps the state that says so.
class CStreamDevice : public QIODevice
{
public:
    explicit CStreamDevice(std::ostream& out);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::ostream& m_out;
};
} // namespace quorvane
