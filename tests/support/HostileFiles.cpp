/*
 * Makes entries that are not regular files where a test expects a small file, and runs work on its
 * own thread under a time limit. When the work overruns, every FIFO given is opened for writing
 * again and again so a blocked reader returns, and the work is always waited for before false is
 * reported.
 */
#include "support/HostileFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

namespace tolm::test {

const char* describe(HostileKind kind) {
    switch (kind) {
        case HostileKind::fifo: return "a FIFO";
        case HostileKind::linkToDevZero: return "a link to /dev/zero";
        case HostileKind::folder: return "a folder";
    }
    return "?";
}

bool makeHostile(HostileKind kind, const std::string& path) {
    std::error_code error;
    // The error is ignored: when the parent cannot be made, the make below fails and returns
    // false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    switch (kind) {
        case HostileKind::fifo: return ::mkfifo(path.c_str(), 0644) == 0;
        case HostileKind::linkToDevZero: return ::symlink("/dev/zero", path.c_str()) == 0;
        // create_directories returns false when the folder already exists, so an existing folder
        // counts as a failure.
        case HostileKind::folder: return std::filesystem::create_directories(path, error);
    }
    return false;
}

void releaseFifo(const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
        // Fails with ENXIO while no reader has the FIFO open.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::vector<std::string>& fifos) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    // Release the reader until the work returns, so the future's destructor
    // (which joins the thread) does not hang the test either.
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        for (const std::string& fifo : fifos) releaseFifo(fifo);
        if (fifos.empty()) done.wait();
    }
    return false;
}

}  // namespace tolm::test
