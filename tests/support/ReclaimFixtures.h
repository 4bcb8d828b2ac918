#pragma once
// Small helpers for the reclaim tests: a fresh scratch folder per test, files
// and folders made in one call, and executable fake tools.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ListedItem.h"
#include "engine/removal/PermanentRemover.h"
#include "engine/removal/ResolvedItem.h"
#include "support/TempHome.h"

namespace tolm::test {

// The permanent remover alone, past the removal rules, for the remover's
// own cases and for clearing a test's scratch folder.
inline tolm::engine::RemovalReport removePermanently(const std::string& path,
                                                     const tolm::engine::RemovalOptions& options = {}) {
    tolm::engine::ResolvedItem item;
    const tolm::engine::ResolveStatus status = tolm::engine::resolveItem(path, {}, {tempHome()}, item);
    if (!status.resolved()) {
        tolm::engine::RemovalReport report;
        report.failures.push_back({path, status.error});
        return report;
    }
    return tolm::engine::removeResolved(item, options);
}

// A fresh folder below the temp home, removed (with our own remover) at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = tempHome() + "/scratch-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~Scratch() { removePermanently(m_path); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

inline void makeFolders(const std::string& path) { std::filesystem::create_directories(path); }

// Writes bytes to a new file, creating the missing folders above it.
inline void writeFile(const std::string& path, const std::string& bytes = "x") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
}

// A shell script with the given body, made executable.
inline std::string writeTool(const std::string& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

inline bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string readFile(const std::string& path) {
    std::string out;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fd);
    return out;
}

// A reclaimable folder whose id is its path, moved to the Trash when cleaned.
inline engine::Reclaimable trashItem(const std::string& path, const std::string& category = "node_modules") {
    engine::Reclaimable item;
    item.id = item.path = path;
    item.identity = engine::identityAt(path);  // as a survey would have listed it now
    item.categoryID = category;
    item.method = engine::ReclaimMethod::trash();
    return item;
}

// The same, cleaned by running tool with args.
inline engine::Reclaimable commandItem(const std::string& path, const std::string& tool, std::vector<std::string> args,
                                       const std::string& category = "npm_cache") {
    engine::Reclaimable item = trashItem(path, category);
    item.method = engine::ReclaimMethod::command(tool, std::move(args));
    return item;
}

}  // namespace tolm::test
