#pragma once
// Large trees for the tests that time what a quit waits for: many empty
// files, made on a few threads, and counted afterwards.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tolm::test {

// count empty files under folder, perFolder to a subfolder (d0, d1, ...),
// made by a few threads.
inline void makeFiles(const std::string& folder, int count, int perFolder = 1000) {
    const int folders = (count + perFolder - 1) / perFolder;
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (int f = next++; f < folders; f = next++) {
            const std::string sub = folder + "/d" + std::to_string(f);
            std::error_code ignored;
            std::filesystem::create_directories(sub, ignored);
            for (int i = 0; i < perFolder && f * perFolder + i < count; ++i) {
                const int fd = ::open((sub + "/f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0) failed = true;
                if (fd >= 0) ::close(fd);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    ASSERT_FALSE(failed) << folder;
}

// The regular files below folder, at any depth.
inline long filesBelow(const std::string& folder) {
    long count = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) ++count;
    }
    return count;
}

}  // namespace tolm::test
