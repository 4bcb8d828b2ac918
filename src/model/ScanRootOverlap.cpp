#include "model/ScanRootOverlap.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/PathText.h"

namespace tolm::model {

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

RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate) {
    const std::string wanted = canonicalRoot(candidate);
    for (const std::string& root : roots) {
        const std::string existing = canonicalRoot(root);
        if (existing == wanted) return {RootOverlap::same, root};
        if (engine::isStrictlyInside(wanted, existing)) return {RootOverlap::inside, root};
        if (engine::isStrictlyInside(existing, wanted)) return {RootOverlap::contains, root};
    }
    return {};
}

}  // namespace tolm::model
