#pragma once
// The two administrator commands of the Tune and Health screens, decided in
// one place for both.
//
// Thread: both commands block for the prompt and the command; call them off
// the main thread. No state.
// Failure: never throws; every outcome is a short result text.

#include <functional>
#include <string>
#include <string_view>

namespace tolm::services {

// Runs one shell line as administrator and answers with a result text
// (AdminRunner::run in use; tests hand in a fake).
using AdminRun = std::function<std::string(std::string_view line)>;

// The text of a DNS flush on a computer that keeps no DNS cache.
inline constexpr const char* kNoDNSCacheText = "No DNS cache is running on this computer — nothing to flush.";

// The socket systemd-resolved serves while it runs, below root.
std::string resolvedSocketPath(const std::string& root = "/");

// Whether a DNS cache runs here: the resolver's socket exists below root.
bool dnsCacheRunning(const std::string& root = "/");

// Flushes the DNS cache when one runs (resolvectl through run, which
// prompts); otherwise asks for nothing and answers kNoDNSCacheText.
std::string flushDNSCache(const AdminRun& run, const std::string& root = "/");

// Writes the dirty pages back and drops the clean caches (through run).
std::string purgeMemory(const AdminRun& run);

}  // namespace tolm::services
