#pragma once
// Holds the walks a quit stops (engine/common/TestHooks.h) inside a folder of a
// test's tree until the quit comes: every walk that enters a folder whose
// name starts with `prefix`, from the nth such folder on, waits there until
// its stop flag is raised. A test waits for held(), quits, and reads from
// entered() where the walk stopped; or lets the walk go on with release(),
// to see what happens while a removal is under way. Counting starts at
// arm(), so a walk the test does not mean to hold (a listing before the
// measure) goes through.
//
// One at a time in a process. Any thread. Header-only.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/common/TestHooks.h"

namespace tolm::test {

class FolderHold {
public:
    FolderHold(std::string prefix, int nth) : m_prefix(std::move(prefix)), m_nth(nth) {}
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    void arm() { m_armed = true; }
    // Lets every held walk go on, and holds none from now on.
    void release() { m_released = true; }
    // Folders of the prefix entered since arm(), the held ones included.
    int entered() const { return m_entered.load(); }
    // Whether a walk waits in a folder now.
    bool held() const { return m_waiting.load() > 0; }

private:
    void enter(const engine::EnteredFolder& entered) {
        if (!m_armed.load() || m_released.load()) return;
        const std::string_view folder = entered.folder;
        const std::size_t slash = folder.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
        if (!name.starts_with(m_prefix)) return;
        if (m_entered.fetch_add(1) + 1 < m_nth || entered.stop == nullptr) return;
        // Until the quit raises the flag; a quit that never comes lets the
        // walk go on after a minute rather than hang the test binary.
        ++m_waiting;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!entered.stop->isRaised() && !m_released.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        --m_waiting;
    }

    const std::string m_prefix;
    const int m_nth;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_entered{0};
    std::atomic<int> m_waiting{0};
    // Last: installed once the members it reads are, gone before they go.
    const engine::ScopedTestHooks m_hooks{
        {.enteringFolder = [this](const engine::EnteredFolder& entered) { enter(entered); }}};
};

}  // namespace tolm::test
