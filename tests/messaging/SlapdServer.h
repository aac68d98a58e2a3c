#pragma once

#include "ProgramOutput.h"

#include "../ScratchFolder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quorvane
{
// The real OpenLDAP server for one test: a directory under dc=example,dc=org loaded from LDIF, served on
// a free port of 127.0.0.1 by an unprivileged slapd that is stopped when the test ends.
class SlapdServer
{
public:
    static bool Installed() { return std::filesystem::exists("/usr/sbin/slapd"); }

    explicit SlapdServer(const std::string& ldif)
    {
        const std::filesystem::path db = m_folder / "db";
        std::filesystem::create_directories(db);
        std::ofstream(m_folder / "slapd.conf")
            << "include /etc/ldap/schema/core.schema\n"
               "include /etc/ldap/schema/cosine.schema\n"
               "include /etc/ldap/schema/inetorgperson.schema\n"
               "pidfile "
            << (m_folder / "slapd.pid").string()
            << "\nmodulepath /usr/lib/ldap\nmoduleload back_mdb\n"
               "database mdb\nmaxsize 10485760\nsuffix \"dc=example,dc=org\"\n"
               "directory "
            << db.string() << "\n";
        std::ofstream(m_folder / "data.ldif") << ldif;
        const std::string conf = (m_folder / "slapd.conf").string();
        if (ProgramOutput::Run(
                {"/usr/sbin/slapadd", "-q", "-f", conf, "-l", (m_folder / "data.ldif").string()})
                .exitCode != 0)
            return;
        // Run as nobody when the test runs as root: the server's files become nobody's.
        const bool root = getuid() == 0;
        if (root)
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path()))
                if (chown(entry.path().c_str(), 65534, 65534) != 0)
                    return;
        if (root && chown(m_folder.Path().c_str(), 65534, 65534) != 0)
            return;
        m_port = FreePort();
        std::vector<std::string> args = {"/usr/sbin/slapd",
                                         "-d",
                                         "0",
                                         "-f",
                                         conf,
                                         "-h",
                                         "ldap://127.0.0.1:" + std::to_string(m_port) + "/"};
        if (root)
            args.insert(args.end(), {"-u", "nobody", "-g", "nogroup"});
        m_pid = Spawn(args);
        // Up when it takes connections; a server that does not come up within ten seconds counts as down.
        for (int i = 0; i < 100 && !Accepts(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    SlapdServer(const SlapdServer&) = delete;
    SlapdServer& operator=(const SlapdServer&) = delete;
    ~SlapdServer() { Stop(); }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

    // Stops and resumes the server process: while paused it keeps its connections but answers nothing.
    // A stop signal takes effect a little later in each thread; Pause returns once all of them have stopped.
    void Pause()
    {
        kill(m_pid, SIGSTOP);
        const std::filesystem::path tasks = "/proc/" + std::to_string(m_pid) + "/task";
        for (int wait = 0; wait < 500 && !AllStopped(tasks); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void Resume() { kill(m_pid, SIGCONT); }

    bool Running() const { return m_pid > 0 && Accepts(); }
    std::string Uri() const { return "ldap://127.0.0.1:" + std::to_string(m_port); }

    // A port nobody listens on right now.
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(s, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
        close(s);
        return ntohs(address.sin_port);
    }

private:
    static bool AllStopped(const std::filesystem::path& tasks)
    {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error))
        {
            // The state follows the command name in parentheses: "T" is stopped.
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'T')
                return false;
        }
        return !error;
    }

    static pid_t Spawn(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    bool Accepts() const
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        const bool up = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return up;
    }

    ScratchFolder m_folder;
    int m_port = 0;
    pid_t m_pid = 0;
};
} // namespace quorvane
