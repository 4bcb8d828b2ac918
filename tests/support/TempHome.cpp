/*
 * Creates one temporary root per process holding a home folder and a fake proc folder, points HOME
 * and the XDG variables into it, and removes the whole root at exit. tempHome() returns an empty
 * string until enterTempHome() has run.
 */
#include "support/TempHome.h"

#include "engine/removal/ProcessSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tolm::test {
namespace {
std::string g_home;

void removeTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
}  // namespace

void enterTempHome() {
    // A second call keeps the first home.
    if (!g_home.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "tolm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_home = pattern + "/home";
    std::filesystem::create_directories(g_home);
    const std::pair<const char*, std::string> vars[] = {
        {"HOME", g_home},
        {"XDG_DATA_HOME", g_home + "/.local/share"},
        {"XDG_CONFIG_HOME", g_home + "/.config"},
        {"XDG_CACHE_HOME", g_home + "/.cache"},
        {"XDG_STATE_HOME", g_home + "/.local/state"},
    };
    for (const auto& [name, value] : vars) {
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    }
    // No test reads the machine's running programs: a test that needs some
    // makes them up.
    std::filesystem::create_directories(pattern + "/proc");
    tolm::engine::setProcessRoot(pattern + "/proc");
    // Static so the capture-free atexit lambda can reach the root, including proc, not just home.
    static const std::string root = pattern;
    std::atexit([] { removeTree(root); });
}

const std::string& tempHome() { return g_home; }

}  // namespace tolm::test
