#include "engine/reclaim/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace tolm::engine {
namespace {

std::string errorText(int error) {
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

bool nameMatches(const char* entry, std::string_view name) {
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// The child's "NAME=value" list: the caller's environment filtered, then the
// assignments appended. Built before the spawn so the child never sees a
// half-edited environment.
std::vector<std::string> childEnvironment(const ChildRequest& request) {
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        bool drop = false;
        for (const auto& name : request.unsetEnvironment) drop = drop || nameMatches(*entry, name);
        for (const auto& [name, value] : request.setEnvironment) drop = drop || nameMatches(*entry, name);
        if (!drop) result.emplace_back(*entry);
    }
    for (const auto& [name, value] : request.setEnvironment) result.push_back(name + "=" + value);
    return result;
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

bool raised(const CancelFlag* stop) { return stop && stop->isRaised(); }

// Reads fd to its end into output; false when stop was raised first. With a
// stop flag, reads wait at most kStopLook before it is looked at again.
bool readToEnd(int fd, const CancelFlag* stop, std::string& output) {
    char buffer[65536];
    for (;;) {
        if (stop) {
            if (stop->isRaised()) return false;
            pollfd ready{fd, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(kStopLook.count()));
            if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return true;
        }
    }
}

// Waits for pid to exit and reaps it into status (0 when it cannot be waited for).
void waitBlocking(pid_t pid, int& status) {
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            status = 0;
            return;
        }
    }
}

// Reaps pid into status without blocking; true once it has, or when it
// cannot be waited for at all (status 0).
bool reaped(pid_t pid, int& status) {
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return true;
        if (got == 0) return false;
        if (errno != EINTR) {
            status = 0;
            return true;
        }
    }
}

// Waits for pid to exit; false when stop was raised first. A child that
// closed its output may still run: with a stop flag, it is looked at again
// after a few milliseconds at first (most exit right after), then every
// kStopLook.
bool waitFor(pid_t pid, const CancelFlag* stop, int& status) {
    if (!stop) {
        waitBlocking(pid, status);
        return true;
    }
    auto pause = std::chrono::milliseconds(1);
    while (!reaped(pid, status)) {
        if (raised(stop)) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kStopLook);
    }
    return true;
}

// Asks pid to end, kills it after kStopGrace, and reaps it into status.
// False when it cannot be signalled (it runs as another user now): it is
// left to finish on its own.
bool end(pid_t pid, int& status) {
    if (kill(pid, SIGTERM) != 0 && errno == EPERM) return false;
    const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    while (!reaped(pid, status)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            if (kill(pid, SIGKILL) != 0 && errno == EPERM) return false;
            waitBlocking(pid, status);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

ChildOutcome runChild(const ChildRequest& request) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        outcome.startError = errorText(errno);
        return outcome;
    }
    const int readEnd = fds[0];
    const int writeEnd = fds[1];

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.m_actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.m_actions, writeEnd, STDERR_FILENO);
    // Descriptors the application opened without close-on-exec (another
    // child's pipe among them) must not keep a pipe open or leak into tools.
    // The one passed goes in place after the standard ones, which may have
    // been the pipe's numbers; a close of a number not open is no error.
    const ChildRequest::PassedDescriptor& passed = request.passed;
    if (passed.from >= 0 && passed.as > STDERR_FILENO) {
        posix_spawn_file_actions_adddup2(&setup.m_actions, passed.from, passed.as);
        for (int fd = STDERR_FILENO + 1; fd < passed.as; ++fd) posix_spawn_file_actions_addclose(&setup.m_actions, fd);
        posix_spawn_file_actions_addclosefrom_np(&setup.m_actions, passed.as + 1);
    } else {
        posix_spawn_file_actions_addclosefrom_np(&setup.m_actions, STDERR_FILENO + 1);
    }
    if (!request.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.m_actions, request.workingDirectory.c_str());

    // The calling thread may block signals or ignore SIGPIPE; the tool starts clean.
    sigset_t empty;
    sigemptyset(&empty);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&setup.m_attributes, &empty);
    posix_spawnattr_setsigdefault(&setup.m_attributes, &defaults);
    posix_spawnattr_setflags(&setup.m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(request.args.size() + 2);
    argv.push_back(const_cast<char*>(request.tool.c_str()));
    for (const auto& arg : request.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> environment = childEnvironment(request);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // glibc reports a failed exec (missing tool, not executable, bad working
    // folder) as the return value, so a missing tool is a start error here.
    const int spawnError =
        posix_spawn(&pid, request.tool.c_str(), &setup.m_actions, &setup.m_attributes, argv.data(), envp.data());
    close(writeEnd);
    if (spawnError != 0) {
        close(readEnd);
        outcome.startError = errorText(spawnError);
        return outcome;
    }
    outcome.started = true;

    // Read to the end before waiting: a tool that fills the pipe would block
    // forever if we waited first.
    const bool readAll = readToEnd(readEnd, request.stop, outcome.output);
    close(readEnd);

    int status = 0;
    if (!readAll || !waitFor(pid, request.stop, status)) {
        outcome.stopped = true;
        if (!end(pid, status)) return outcome;
    }
    if (WIFEXITED(status)) {
        outcome.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signaled = true;
        outcome.exitStatus = WTERMSIG(status);
    }
    return outcome;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += length;
    }
    return true;
}

std::string outputText(std::string_view bytes) { return isValidUtf8(bytes) ? std::string(bytes) : std::string(); }

}  // namespace tolm::engine
