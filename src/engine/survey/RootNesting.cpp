#include "engine/survey/RootNesting.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>

#include "engine/common/Descriptor.h"
#include "engine/removal/MountTable.h"
#include "engine/removal/ResolvedItem.h"

namespace tolm::engine {
namespace {

// `inner` is reached from the root `outer` by the walk: outer's folder is one
// of inner's ancestors, and every folder on the way down lies on outer's
// device (the walk never enters a folder on another device).
bool liesInside(const std::vector<FileID>& inner, const std::vector<FileID>& outer) {
    const FileID& root = outer.front();
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i].device != root.device) return false;
        if (i > 0 && inner[i] == root) return true;
    }
    return false;
}

}  // namespace

std::vector<FileID> folderChain(const std::string& path) {
    // Not O_PATH: a root the survey could not list must not count as holding
    // others. O_NONBLOCK: never wait on a FIFO named as a root.
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!folder.valid()) return {};
    std::vector<FileID> chain = folderAndAncestors(folder.get());
    // A bind mount of a folder from elsewhere (/mnt/proj showing ~/proj)
    // climbs ".." to the mount's parent: the mount table says where the
    // folder really lies, and the chain is taken from there.
    if (chain.empty() || !isMountRoot(folder.get())) return chain;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return chain;
    const std::string realPath = real;
    std::free(real);
    for (const std::string& place : foldersHolding(realPath, readMountTable())) {
        if (place == realPath) continue;
        const Descriptor other(::open(place.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!other.valid() || isMountRoot(other.get())) continue;
        std::vector<FileID> otherChain = folderAndAncestors(other.get());
        if (!otherChain.empty() && otherChain.front() == chain.front()) return otherChain;
    }
    return chain;
}

RootNesting rootNesting(const std::vector<FileID>& first, const std::vector<FileID>& second) {
    if (first.empty() || second.empty()) return RootNesting::apart;
    if (first.front() == second.front()) return RootNesting::same;
    if (liesInside(first, second)) return RootNesting::inside;
    if (liesInside(second, first)) return RootNesting::holds;
    return RootNesting::apart;
}

std::vector<bool> outermostRoots(const std::vector<std::vector<FileID>>& chains) {
    const std::size_t count = chains.size();
    // A folder named twice is walked once, unless some path to it shows that
    // another root holds it: its ".." chain differs with the path (a bind
    // mount climbs to the mount's parent), so every path to it is asked.
    std::vector<bool> held(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count && !held[i]; ++j) {
            held[i] = rootNesting(chains[i], chains[j]) == RootNesting::inside;
        }
    }
    std::vector<bool> keep(count, true);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count && keep[i]; ++j) {
            if (rootNesting(chains[i], chains[j]) != RootNesting::same) continue;
            if (held[j] || j < i) keep[i] = false;
        }
    }
    return keep;
}

}  // namespace tolm::engine
