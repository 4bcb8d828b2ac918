#pragma once
// What the benchmarks that drive the whole application share: a temporary
// home of their own (HOME and the XDG folders point into it; it goes when the
// run ends) and large items made quickly.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tolm::bench {

// A fresh home under the temporary folder, named after the benchmark.
class BenchHome {
public:
    explicit BenchHome(const std::string& benchmark) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / (benchmark + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
        m_root = pattern;
        m_home = m_root + "/home";
        const std::pair<const char*, std::string> vars[] = {
            {"HOME", m_home},
            {"XDG_DATA_HOME", m_home + "/.local/share"},
            {"XDG_CONFIG_HOME", m_home + "/.config"},
            {"XDG_CACHE_HOME", m_home + "/.cache"},
            {"XDG_STATE_HOME", m_home + "/.local/state"},
        };
        for (const auto& [name, value] : vars) {
            fs::create_directories(value);
            ::setenv(name, value.c_str(), 1);
        }
        // Qt wants its runtime folder private; otherwise it warns and uses one in /tmp.
        const std::string runtime = m_root + "/runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~BenchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    std::string path(const std::string& relative) const { return m_home + "/" + relative; }

private:
    std::string m_root;
    std::string m_home;
};

// `entries` files of fileBytes each under folder, a thousand to a subfolder,
// made by a few threads at once and never synced: only the page cache sees
// them at first.
inline void makeEntries(const std::string& folder, int entries, int fileBytes = 0) {
    constexpr int kFolderEntries = 1000;
    const int folders = (entries + kFolderEntries - 1) / kFolderEntries;
    const std::string bytes(static_cast<std::size_t>(fileBytes), 'x');
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
        for (int f = next++; f < folders; f = next++) {
            char name[32];
            std::snprintf(name, sizeof name, "/d%03d", f);
            const std::string sub = folder + name;
            std::error_code ec;
            std::filesystem::create_directories(sub, ec);
            const int count = std::min(kFolderEntries, entries - f * kFolderEntries);
            for (int i = 0; i < count; ++i) {
                std::snprintf(name, sizeof name, "/f%04d.dat", i);
                const int fd = ::open((sub + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                    failed = true;
                if (fd >= 0) ::close(fd);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    if (failed) throw std::runtime_error("can't make the entries under " + folder);
}

}  // namespace tolm::bench
