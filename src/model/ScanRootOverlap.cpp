#include "model/ScanRootOverlap.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/common/FileID.h"
#include "engine/common/PathText.h"
#include "engine/survey/RootNesting.h"

namespace tolm::model {
namespace {

// A folder offered or listed: its canonical path and, when it opens, its
// identity chain.
struct Folder {
    std::string path;
    std::vector<engine::FileID> chain;
};

Folder folderOf(const std::string& path) {
    Folder folder{canonicalRoot(path), {}};
    folder.chain = engine::folderChain(folder.path);
    return folder;
}

// Both on known devices that differ: the survey of one never reaches the other.
bool onOtherDevices(const std::string& a, const std::string& b, const DeviceOf& deviceOf) {
    const auto first = deviceOf(a);
    const auto second = deviceOf(b);
    return first && second && *first != *second;
}

// How `candidate` stands to `existing`.
RootOverlap overlapOf(const Folder& candidate, const Folder& existing, const DeviceOf& deviceOf) {
    if (!candidate.chain.empty() && !existing.chain.empty()) {
        switch (engine::rootNesting(candidate.chain, existing.chain)) {
            case engine::RootNesting::same:
                return candidate.path == existing.path ? RootOverlap::same : RootOverlap::sameFolder;
            case engine::RootNesting::inside: return RootOverlap::inside;
            case engine::RootNesting::holds: return RootOverlap::contains;
            case engine::RootNesting::apart: return RootOverlap::none;
        }
    }
    // A folder that is gone (or not yet there) has no identity: its path is
    // all there is to compare.
    if (candidate.path == existing.path) return RootOverlap::same;
    if (onOtherDevices(candidate.path, existing.path, deviceOf)) return RootOverlap::none;
    if (engine::isStrictlyInside(candidate.path, existing.path)) return RootOverlap::inside;
    if (engine::isStrictlyInside(existing.path, candidate.path)) return RootOverlap::contains;
    return RootOverlap::none;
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
    const Folder wanted = folderOf(candidate);
    // Being a root, or inside one, refuses the candidate whatever else it
    // holds: that answer goes before any root it would replace.
    RootConflict holding;
    for (const std::string& root : roots) {
        const RootOverlap overlap = overlapOf(wanted, folderOf(root), deviceOf);
        if (overlap == RootOverlap::none) continue;
        if (overlap != RootOverlap::contains) return {overlap, root};
        if (holding.overlap == RootOverlap::none) holding = {overlap, root};
    }
    return holding;
}

std::vector<std::string> rootsInside(const std::vector<std::string>& roots, const std::string& candidate,
                                     const DeviceOf& deviceOf) {
    const Folder wanted = folderOf(candidate);
    std::vector<std::string> inside;
    for (const std::string& root : roots) {
        if (overlapOf(wanted, folderOf(root), deviceOf) == RootOverlap::contains) inside.push_back(root);
    }
    return inside;
}

}  // namespace tolm::model
