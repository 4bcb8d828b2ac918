/*
 * Text-only path helpers. normalisePath splits a path with forEachComponent and folds "." and ".."
 * into a list of kept components. isNormalPath checks for that same form without allocating, so
 * isAtOrInside and isStrictlyInside compare in place through holdsNormal and copy only when a side
 * is not yet normal. parentFolder and lastComponent drop trailing slashes before looking for the
 * last "/". homeFolder prefers HOME and falls back to the password database.
 */
#include "engine/common/PathText.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tolm::engine {

void appendPathComponent(std::string& path, std::string_view name) {
    // An empty path gets no slash, so "" plus "a" is "a", and "/" plus "a" is "/a", not "//a".
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
}

namespace {

bool isDotDot(std::string_view component) { return component == ".."; }

// Calls visit(component) for every non-empty component of path.
template <class Visit>
void forEachComponent(std::string_view path, Visit&& visit) {
    size_t at = 0;
    while (at < path.size()) {
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Empty components from a leading slash or from "//" are skipped: "/a//b" visits only "a"
        // and "b".
        if (end > at) visit(path.substr(at, end - at));
        at = end + 1;
    }
}

// folder holds path; both in normal form and non-empty.
bool holdsNormal(std::string_view path, std::string_view folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    // The callers never pass an empty path, so front() is safe to read. A relative folder "."
    // holds every relative path except those that climb out with a leading "..".
    if (folder == ".") return path.front() != '/' && path != ".." && path.substr(0, 3) != "../";
    if (path.size() < folder.size() || path.substr(0, folder.size()) != folder) return false;
    // The next character must end the component: "/a/b" holds "/a/b/c" but not "/a/bc".
    return path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

std::string trimTrailingSlashes(std::string path) {
    path.resize(withoutTrailingSlashes(path).size());
    return path;
}

std::string normalisePath(std::string_view path) {
    if (path.empty()) return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> kept;
    forEachComponent(path, [&](std::string_view component) {
        if (component == ".") return;
        if (isDotDot(component)) {
            // Only a real name is popped. In a relative path a ".." with nothing to cancel is
            // kept, so "../../x" stays. In an absolute path it is dropped, so "/../a" becomes
            // "/a".
            if (!kept.empty() && !isDotDot(kept.back())) {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(component);
            }
            return;
        }
        kept.push_back(component);
    });
    std::string out;
    out.reserve(path.size());
    for (const std::string_view component : kept) {
        // An absolute path puts a slash before every component; a relative one puts it only
        // between components.
        if (absolute || !out.empty()) out += '/';
        out += component;
    }
    // A path that folds to nothing becomes "/" or ".": "a/.." gives ".", and "/.." gives "/".
    if (out.empty()) out.push_back(absolute ? '/' : '.');
    return out;
}

bool isNormalPath(std::string_view path) {
    if (path.empty() || path == "/" || path == ".") return true;
    if (path.back() == '/') return false;
    const bool absolute = path.front() == '/';
    std::string_view rest = absolute ? path.substr(1) : path;
    // Leading ".." components are allowed only in a relative path, and only before its first name,
    // which matches what normalisePath leaves.
    bool onlyDotDots = true;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        // An empty component means a doubled slash, and a "." must already be gone; either means
        // the path is not normal.
        if (component.empty() || component == ".") return false;
        if (isDotDot(component)) {
            if (absolute || !onlyDotDots) return false;
        } else {
            onlyDotDots = false;
        }
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

bool isAtOrInside(std::string_view path, std::string_view folder) {
    if (folder.empty() || path.empty()) return false;
    // The common case, already normal on both sides, needs no copy.
    if (isNormalPath(path) && isNormalPath(folder)) return holdsNormal(path, folder);
    return holdsNormal(normalisePath(path), normalisePath(folder));
}

bool isStrictlyInside(std::string_view path, std::string_view folder) {
    if (!isAtOrInside(path, folder)) return false;
    // Once the path is known to be at or inside the folder, strictly inside just means the normal
    // forms differ.
    if (isNormalPath(path) && isNormalPath(folder)) return path != folder;
    return normalisePath(path) != normalisePath(folder);
}

std::string parentFolder(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const size_t slash = path.rfind('/');
    // A bare relative name such as "a" has no slash, so its parent is "".
    if (slash == std::string_view::npos || path == "/") return {};
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string_view lastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") return path;
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string homeFolder() {
    // A relative or unset HOME is ignored in favour of the password database.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return trimTrailingSlashes(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it gives no size hint, so a 16384-byte buffer is used instead.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
    return trimTrailingSlashes(found->pw_dir);
}

}  // namespace tolm::engine
