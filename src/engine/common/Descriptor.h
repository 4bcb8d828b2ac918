/*
 * Owns one descriptor, with -1 meaning none. reset closes the held descriptor before taking the
 * next, and a move hands the number over and leaves the source at -1, so only one object ever
 * closes it.
 */
#pragma once
// An open file descriptor that closes itself. Move-only.

#include <unistd.h>

#include <utility>

namespace tolm::engine {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        // The self-move check keeps reset from closing the descriptor it is about to keep.
        if (this != &other) reset(std::exchange(other.m_fd, -1));
        return *this;
    }

    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace tolm::engine
