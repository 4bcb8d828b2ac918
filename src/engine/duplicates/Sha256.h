#pragma once
// SHA-256 from libcrypto, loaded the first time a digest is wanted rather
// than when the program starts. The library is large (some 20,000
// relocations to apply before main runs) and only the duplicate finder
// hashes, so a launch that never looks for duplicates should not pay for it.

#include <array>
#include <cstddef>
#include <memory>

struct evp_md_ctx_st;  // libcrypto's EVP_MD_CTX

namespace tolm::engine {

using Sha256Digest = std::array<unsigned char, 32>;

class Sha256 {
public:
    // A hasher, or nullptr when libcrypto cannot be loaded or offers no
    // SHA-256. The library is loaded once per process, on the first call;
    // calls from several threads at once are safe. One hasher per thread.
    static std::unique_ptr<Sha256> make();
    // Whether make() can give a hasher; loads the library on the first call.
    static bool available();
    ~Sha256();

    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // start(), then update() any number of times, then finish(): false if
    // the library reports a failure at any step.
    bool start();
    bool update(const unsigned char* bytes, std::size_t length);
    bool finish(Sha256Digest& digest);

private:
    struct Library;  // libcrypto's entry points
    Sha256(const Library& library, evp_md_ctx_st* context);
    const Library& m_library;
    evp_md_ctx_st* m_context;
};

}  // namespace tolm::engine
