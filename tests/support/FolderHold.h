#pragma once
// Holds the walks a quit stops (engine/FolderProbe.h) inside a folder of a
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

#include "engine/FolderProbe.h"

namespace tolm::test {

class FolderHold {
public:
    FolderHold(std::string prefix, int nth) : m_prefix(std::move(prefix)), m_nth(nth) {
        s_active = this;
        engine::setFolderProbe(&FolderHold::probe);
    }
    ~FolderHold() {
        engine::setFolderProbe(nullptr);
        s_active = nullptr;
    }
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
    static void probe(std::string_view folder, const engine::CancelFlag* stop) {
        FolderHold* self = s_active;
        if (self == nullptr || !self->m_armed.load() || self->m_released.load()) return;
        const std::size_t slash = folder.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
        if (!name.starts_with(self->m_prefix)) return;
        if (self->m_entered.fetch_add(1) + 1 < self->m_nth || stop == nullptr) return;
        // Until the quit raises the flag; a quit that never comes lets the
        // walk go on after a minute rather than hang the test binary.
        ++self->m_waiting;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!stop->isRaised() && !self->m_released.load() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        --self->m_waiting;
    }

    static inline std::atomic<FolderHold*> s_active{nullptr};
    const std::string m_prefix;
    const int m_nth;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_entered{0};
    std::atomic<int> m_waiting{0};
};

}  // namespace tolm::test
