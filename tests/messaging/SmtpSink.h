/*
 * Plays an SMTP server on a thread of its own, so a test can send mail to a loopback port and then
 * look at what arrived. The constructor opens the listener and starts the thread; Serve takes one
 * connection at a time and hands it to Session, which turns the conversation into Message records.
 * Test and server thread share the message list under a mutex and the stop flag as an atomic.
 * Waits for input are cut into slices of 100 ms, so that the flag and the deadline are noticed
 * soon.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvane
{
// A mail server for one test on 127.0.0.1 and a free port: it accepts every message and keeps it. It
// stops when the test ends, and by itself after a minute, so a test that goes wrong cannot hang.
class SmtpSink
{
public:
    struct Message
    {
        // The rest of the MAIL line after "MAIL FROM:", so angle brackets and parameters stay in.
        std::string from;
        std::vector<std::string> recipients;
        // Lines joined with CRLF, without the closing dot and with doubled leading dots undone.
        std::string data;
    };

    SmtpSink()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Port 0 in the zeroed address lets the system choose a free one, and getsockname reads
        // the choice back. If a step fails, Port() stays 0 and no thread starts.
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, 4) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;
    ~SmtpSink()
    {
        // The order matters: the thread polls the listener until it has been joined, so the
        // descriptor is closed last.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }

    int Port() const { return m_port; }
    std::vector<Message> Messages()
    {
        const std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    void Serve()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!m_stop && std::chrono::steady_clock::now() < deadline)
        {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 100) != 1)
                continue;
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
            {
                Session(connection, deadline);
                close(connection);
            }
        }
    }

    // One SMTP conversation, line by line.
    void Session(int connection, std::chrono::steady_clock::time_point deadline)
    {
        // Outlives a single readLine call, since one read may bring half a line or several lines
        // at once.
        std::string pending;
        const auto readLine = [&](std::string& line)
        {
            while (pending.find("\r\n") == std::string::npos)
            {
                pollfd waiting{connection, POLLIN, 0};
                if (m_stop || std::chrono::steady_clock::now() > deadline)
                    return false;
                if (poll(&waiting, 1, 100) != 1)
                    continue;
                char buffer[4096];
                const ssize_t got = read(connection, buffer, sizeof buffer);
                if (got <= 0)
                    return false;
                pending.append(buffer, static_cast<std::size_t>(got));
            }
            const std::size_t end = pending.find("\r\n");
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        };
        const auto reply = [connection](const std::string& text)
        {
            const std::string line = text + "\r\n";
            return write(connection, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        };
        reply("220 sink ESMTP");
        Message message;
        std::string line;
        while (readLine(line))
        {
            const std::string verb = line.substr(0, 4);
            if (verb == "EHLO" || verb == "HELO")
                reply("250 sink");
            else if (verb == "MAIL")
            {
                message = {};
                // "MAIL FROM:" has ten characters, so "MAIL FROM:<a@b>" leaves "<a@b>"; "RCPT TO:"
                // below has eight.
                message.from = line.substr(10);
                reply("250 OK");
            }
            else if (verb == "RCPT")
            {
                message.recipients.push_back(line.substr(8));
                reply("250 OK");
            }
            else if (verb == "DATA")
            {
                reply("354 go on");
                while (readLine(line) && line != ".")
                    message.data += (line.starts_with("..") ? line.substr(1) : line) + "\r\n";
                {
                    // Kept before the reply goes out, so a client that has read "250 kept" finds
                    // its mail in Messages(). The block frees the lock before the write.
                    const std::lock_guard lock(m_mutex);
                    m_messages.push_back(message);
                }
                reply("250 kept");
            }
            else if (verb == "QUIT")
            {
                reply("221 bye");
                return;
            }
            else
                reply(verb == "RSET" || verb == "NOOP" ? "250 OK" : "502 not here");
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};
} // namespace quorvane
