#pragma once
// Things that are not regular files, put where Tolm expects a small text
// file, and a way to run a read against them that fails instead of hanging.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tolm::test {

// The kinds of hostile entry a test puts in place of a small file.
enum class HostileKind { fifo, linkToDevZero, folder };

// "a FIFO", "a link to /dev/zero", "a folder": for SCOPED_TRACE.
const char* describe(HostileKind kind);

inline constexpr HostileKind kHostileKinds[] = {HostileKind::fifo, HostileKind::linkToDevZero, HostileKind::folder};

// Makes one at path (its folder is created). Returns false on failure.
bool makeHostile(HostileKind kind, const std::string& path);

// Runs work on a thread of its own and waits up to `limit`. When it has not
// returned by then, every FIFO in fifos is opened for writing and closed
// (a reader blocked on one sees its end), the work is waited for once more,
// and false is returned: the test fails instead of hanging.
bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                    const std::vector<std::string>& fifos = {});

// Opens the FIFO at path for writing and closes it, repeatedly for up to a
// second, so that any reader blocked on it returns.
void releaseFifo(const std::string& path);

}  // namespace tolm::test
