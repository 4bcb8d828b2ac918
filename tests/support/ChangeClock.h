#pragma once
// Waiting for the clock a file system stamps changes with, for tests whose
// point is a change time that moved (or that a coarse clock did not move).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <string>

namespace tolm::test {

// Waits until that clock has moved past path's last change: a change made
// from then on cannot share its change time.
inline void waitPastChangeOf(const std::string& path) {
    struct statx sx {};
    ASSERT_EQ(statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &sx), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > sx.stx_ctime.tv_sec ||
            (now.tv_sec == sx.stx_ctime.tv_sec && now.tv_nsec > static_cast<long>(sx.stx_ctime.tv_nsec)))
            return;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the clock did not move past " << path;
        const timespec tick{0, 1'000'000};
        nanosleep(&tick, nullptr);
    }
}

}  // namespace tolm::test
