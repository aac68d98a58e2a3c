/*
 * Replaces a file by way of a temporary one in the same folder. ResolveTarget finds the path to
 * replace and checks what is there, then Write creates the temporary file and lets the producer
 * fill it through FileDescriptorBuffer, which keeps the error number of a failed write. Sync,
 * close and rename follow in that order, each only counting while nothing has failed. A failure up
 * to the rename removes the temporary file and leaves the target alone.
 */
#include "model/CAtomicFileWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// An output stream buffer over a file descriptor that remembers why a write failed.
class FileDescriptorBuffer : public std::streambuf
{
public:
    // The descriptor stays the caller's to close. Nothing is flushed on destruction, so the owner
    // has to call pubsync first.
    explicit FileDescriptorBuffer(int fd) : m_fd(fd), m_buffer(64 * 1024) { Reset(); }

    int Error() const { return m_error; }

protected:
    int_type overflow(int_type ch) override
    {
        // Called when the buffer is full. An eof character asks for emptying only, and not_eof
        // then returns a value that doesn't read as failure.
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    // A piece larger than the buffer (an export body of a hundred megabytes) goes to the file as it is
    // instead of being copied through the buffer.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (count < static_cast<std::streamsize>(m_buffer.size()))
            return std::streambuf::xsputn(data, count);
        // Buffered bytes go out first, or the large piece would overtake them in the file.
        if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count)))
            return 0;
        return count;
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    void Reset() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

    bool Drain()
    {
        if (!WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase())))
            return false;
        Reset();
        return true;
    }

    bool WriteAll(const char* data, std::size_t left)
    {
        // The first error sticks: nothing is written after a gap, and the error number that
        // explains it isn't overwritten.
        if (m_error != 0)
            return false;
        while (left > 0)
        {
            // A write may take only part: of 100000 bytes with 60000 written, the next round sends
            // the other 40000.
            const ssize_t written = ::write(m_fd, data, left);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

std::string Reason(int error)
{
    std::string text = std::strerror(error);
    return text + ".";
}

std::string RandomSuffix()
{
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The array holds 62 characters and a NUL, so sizeof is 63 and the last index allowed is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(letters) - 2);
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += letters[pick(generator)];
    return suffix;
}

// The file that will really be replaced, and its permissions when it exists already.
bool ResolveTarget(const std::string& target, CAtomicFileWriter::Links links, std::string& real, mode_t& mode,
                   bool& exists, std::string& error)
{
    real = target;
    exists = false;
    struct stat info = {};
    // Looks at the link itself, where stat would already have followed it.
    if (lstat(target.c_str(), &info) != 0)
    {
        if (errno == ENOENT)
            return true;
        error = Reason(errno);
        return false;
    }
    if (S_ISLNK(info.st_mode))
    {
        if (links == CAtomicFileWriter::Links::Refuse)
        {
            error = "It is a symbolic link, which is never followed here.";
            return false;
        }
        // A rename onto the link would replace the link, so the path behind it is needed. A link
        // that points nowhere fails here.
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved == nullptr)
        {
            error = Reason(errno);
            return false;
        }
        real = resolved;
        std::free(resolved);
        // Until now info described the link, and the checks below need the file.
        if (stat(real.c_str(), &info) != 0)
        {
            error = Reason(errno);
            return false;
        }
    }
    if (!S_ISREG(info.st_mode))
    {
        error = S_ISDIR(info.st_mode) ? Reason(EISDIR) : "It is not a regular file.";
        return false;
    }
    if (links == CAtomicFileWriter::Links::Refuse && info.st_uid != geteuid())
    {
        error = "It belongs to another user.";
        return false;
    }
    exists = true;
    // Drops the file type and keeps the permission, set-id and sticky bits.
    mode = info.st_mode & 07777;
    return true;
}
} // namespace

bool CAtomicFileWriter::Write(const std::string& target, Links links, const Producer& produce,
                              std::string& error, const StreamWrapper& wrap)
{
    std::string real;
    mode_t mode = 0;
    bool exists = false;
    if (!ResolveTarget(target, links, real, mode, exists, error))
        return false;

    const std::filesystem::path realPath(real);
    // Staying in the target's folder keeps both names on one file system, which rename requires. A
    // bare file name has an empty parent, hence the dot.
    std::filesystem::path folder = realPath.parent_path();
    if (folder.empty())
        folder = ".";

    // A hidden name beside the target, made exclusively so nothing already there is ever written through.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = (folder / ("." + realPath.filename().string() + "." + RandomSuffix())).string();
        // Only a name already taken is worth another try; any other error ends the loop with errno
        // still set for the message.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        error = Reason(errno);
        return false;
    }
    if (exists)
        fchmod(fd, mode); // best effort: the replaced file keeps its permissions

    bool ok = true;
    int failure = 0;
    std::string message;
    {
        // This block ends the stream, then the wrapper, then the buffer, all while the descriptor
        // is still open.
        FileDescriptorBuffer file(fd);
        const std::unique_ptr<std::streambuf> wrapped = wrap ? wrap(file) : nullptr;
        std::ostream out(wrapped ? wrapped.get() : &file);
        try
        {
            produce(out);
            out.flush();
        }
        catch (const std::exception& e)
        {
            ok = false;
            message = e.what();
        }
        // Flushing out may stop at the wrapper, so the file's own buffer is emptied as well.
        if (ok && (!out || file.pubsync() != 0))
            ok = false;
        if (!ok)
            failure = file.Error();
    }
    // Without this a crash after the rename could leave the target's name on incomplete data.
    if (ok && fsync(fd) != 0)
    {
        ok = false;
        failure = errno;
    }
    // Closed in every case, but an earlier failure keeps its own reason.
    if (close(fd) != 0 && ok)
    {
        ok = false;
        failure = errno;
    }
    if (ok && rename(temp.c_str(), real.c_str()) != 0)
    {
        ok = false;
        failure = errno;
    }
    if (!ok)
    {
        unlink(temp.c_str());
        // A system error explains more than the exception it may have caused, so it goes first.
        if (failure != 0)
            error = Reason(failure);
        else
            error = message.empty() ? "The data could not be written." : message;
        return false;
    }

    // The rename itself reaches the disk with the folder.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced, so a failure from here on doesn't turn the result into an
    // error.
    if (folderFd >= 0)
    {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}
