/*
 * Builds throwaway file trees under one mkdtemp folder per object. Each builder resolves its
 * relative name under the root, creates the parent folders, then makes the entry with the raw
 * system call, throwing std::runtime_error with errno's text on failure. nullDevice differs: it
 * reports a refusal as a returned string. The destructor restores folder permissions before
 * removing the tree.
 */
#include "support/TempTree.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tolm::test {

namespace {

// Reads errno, so call it straight after the failing call, with nothing in between that may change
// errno.
void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

void makeParents(const std::string& path) {
    const auto slash = path.rfind('/');
    // No slash, or a slash at index 0, means the parent is the current folder or root, so nothing
    // is made; errors are ignored here and surface in the call that follows.
    if (slash == std::string::npos || slash == 0) return;
    std::error_code ec;
    std::filesystem::create_directories(path.substr(0, slash), ec);
}

}  // namespace

TempTree::TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolm-tree-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    m_root = pattern;
}

TempTree::~TempTree() {
    std::error_code ec;
    // Tests may leave folders without permissions; give them back first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinks are skipped so a link to a folder outside the tree never has its mode changed;
        // 0700 lets remove_all list and delete the contents.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(m_root, ec);
}

std::string TempTree::path(std::string_view relative) const {
    if (relative.empty()) return m_root;
    return m_root + "/" + std::string(relative);
}

void TempTree::dir(std::string_view relative) const {
    std::error_code ec;
    std::filesystem::create_directories(path(relative), ec);
    check(!ec, "mkdir " + path(relative));
}

void TempTree::file(std::string_view relative, std::size_t bytes) const {
    const std::string full = path(relative);
    makeParents(full);
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "open " + full);
    // One shared 64 KiB block: a 100000-byte file takes a 65536-byte write and then a 34464-byte
    // one, or more writes if write returns short.
    static const std::vector<char> block(64 * 1024, 'x');
    while (bytes > 0) {
        const std::size_t n = bytes < block.size() ? bytes : block.size();
        const ssize_t written = ::write(fd, block.data(), n);
        check(written > 0, "write " + full);
        bytes -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

void TempTree::hardLink(std::string_view existing, std::string_view relative) const {
    const std::string full = path(relative);
    makeParents(full);
    check(::link(path(existing).c_str(), full.c_str()) == 0, "link " + full);
}

void TempTree::symlink(std::string_view target, std::string_view relative) const {
    const std::string full = path(relative);
    makeParents(full);
    check(::symlink(std::string(target).c_str(), full.c_str()) == 0, "symlink " + full);
}

void TempTree::fifo(std::string_view relative) const {
    const std::string full = path(relative);
    makeParents(full);
    check(::mkfifo(full.c_str(), 0644) == 0, "mkfifo " + full);
}

void TempTree::socket(std::string_view relative) const {
    const std::string full = path(relative);
    makeParents(full);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating null, hence >= rather than >.
    if (full.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + full);
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(fd >= 0, "socket");
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // close may change errno, so the bind error is saved and put back for check.
    const int error = errno;
    ::close(fd);  // the socket's file stays
    errno = error;
    check(bound, "bind " + full);
}

std::string TempTree::nullDevice(std::string_view relative) const {
    const std::string full = path(relative);
    makeParents(full);
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return {};
    return std::string("mknod() refused: ") + std::strerror(errno);
}

std::int64_t TempTree::allocated(std::string_view relative) const {
    struct stat st;
    check(::lstat(path(relative).c_str(), &st) == 0, "lstat");
    // st_blocks counts 512-byte units whatever the file system's block size, so 8 blocks report
    // 4096.
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

}  // namespace tolm::test
