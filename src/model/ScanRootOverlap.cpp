#include "model/ScanRootOverlap.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tolm::model {
namespace {

// `inner` lies strictly below `outer` (both canonical).
bool isBelow(const std::string& inner, const std::string& outer) {
    if (inner.size() <= outer.size() || inner.compare(0, outer.size(), outer) != 0) return false;
    return outer.back() == '/' || inner[outer.size()] == '/';
}

}  // namespace

std::string canonicalRoot(const std::string& path) {
    if (path.empty()) return path;
    if (std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        resolved != nullptr) {
        return resolved.get();
    }
    std::error_code error;
    std::filesystem::path normal = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) normal = std::filesystem::path(path);
    std::string text = normal.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

RootConflict scanRootConflict(const std::vector<std::string>& roots, const std::string& candidate) {
    const std::string wanted = canonicalRoot(candidate);
    for (const std::string& root : roots) {
        const std::string existing = canonicalRoot(root);
        if (existing == wanted) return {RootOverlap::same, root};
        if (isBelow(wanted, existing)) return {RootOverlap::inside, root};
        if (isBelow(existing, wanted)) return {RootOverlap::contains, root};
    }
    return {};
}

}  // namespace tolm::model
