#include "model/ScanRootOverlap.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/PathText.h"

namespace tolm::model {
namespace {

// Both on known devices that differ: the survey of one never reaches the other.
bool onOtherDevices(const std::string& a, const std::string& b, const DeviceOf& deviceOf) {
    const auto first = deviceOf(a);
    const auto second = deviceOf(b);
    return first && second && *first != *second;
}

}  // namespace

std::optional<std::uint64_t> deviceOfPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_dev);
}

std::string canonicalRoot(const std::string& path) {
    if (path.empty()) return path;
    if (std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        resolved != nullptr) {
        return resolved.get();
    }
    std::error_code error;
    std::filesystem::path normal = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) normal = std::filesystem::path(path);
    return engine::trimTrailingSlashes(normal.lexically_normal().string());
}

RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate,
                              const DeviceOf& deviceOf) {
    const std::string wanted = canonicalRoot(candidate);
    for (const std::string& root : roots) {
        const std::string existing = canonicalRoot(root);
        if (existing == wanted) return {RootOverlap::same, root};
        if (onOtherDevices(wanted, existing, deviceOf)) continue;
        if (engine::isStrictlyInside(wanted, existing)) return {RootOverlap::inside, root};
        if (engine::isStrictlyInside(existing, wanted)) return {RootOverlap::contains, root};
    }
    return {};
}

std::vector<std::string> rootsInside(const std::vector<std::string>& roots, const std::string& candidate,
                                     const DeviceOf& deviceOf) {
    const std::string wanted = canonicalRoot(candidate);
    std::vector<std::string> inside;
    for (const std::string& root : roots) {
        const std::string existing = canonicalRoot(root);
        if (engine::isStrictlyInside(existing, wanted) && !onOtherDevices(existing, wanted, deviceOf))
            inside.push_back(root);
    }
    return inside;
}

}  // namespace tolm::model
