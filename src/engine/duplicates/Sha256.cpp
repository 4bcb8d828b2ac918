#include "engine/duplicates/Sha256.h"

#include <dlfcn.h>
#include <openssl/evp.h>

namespace tolm::engine {
namespace {

// OpenSSL keeps this name for every 3.x release; the build asks for 3.
constexpr const char* kLibrary = "libcrypto.so.3";

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

}  // namespace

// The few entry points the digest needs, typed from the library's own
// declarations so a changed signature fails the build.
struct Sha256::Library {
    decltype(&EVP_MD_fetch) mdFetch = nullptr;
    decltype(&EVP_MD_CTX_new) contextNew = nullptr;
    decltype(&EVP_MD_CTX_free) contextFree = nullptr;
    decltype(&EVP_DigestInit_ex2) digestInit = nullptr;
    decltype(&EVP_DigestUpdate) digestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) digestFinal = nullptr;
    EVP_MD* sha256 = nullptr;  // fetched once, kept for the process's life

    // Loaded on first use and never unloaded, as hashers may outlive any
    // caller; nullptr when the library or SHA-256 is missing.
    static const Library* load() {
        static const Library* const loaded = []() -> const Library* {
            void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) return nullptr;
            static Library library;
            if (!bind(handle, "EVP_MD_fetch", library.mdFetch) || !bind(handle, "EVP_MD_CTX_new", library.contextNew) ||
                !bind(handle, "EVP_MD_CTX_free", library.contextFree) ||
                !bind(handle, "EVP_DigestInit_ex2", library.digestInit) ||
                !bind(handle, "EVP_DigestUpdate", library.digestUpdate) ||
                !bind(handle, "EVP_DigestFinal_ex", library.digestFinal)) {
                return nullptr;
            }
            library.sha256 = library.mdFetch(nullptr, "SHA256", nullptr);
            return library.sha256 != nullptr ? &library : nullptr;
        }();
        return loaded;
    }
};

std::unique_ptr<Sha256> Sha256::make() {
    const Library* library = Library::load();
    if (library == nullptr) return nullptr;
    EVP_MD_CTX* context = library->contextNew();
    if (context == nullptr) return nullptr;
    return std::unique_ptr<Sha256>(new Sha256(*library, context));
}

bool Sha256::available() { return Library::load() != nullptr; }

Sha256::Sha256(const Library& library, EVP_MD_CTX* context) : m_library(library), m_context(context) {}

Sha256::~Sha256() { m_library.contextFree(m_context); }

bool Sha256::start() { return m_library.digestInit(m_context, m_library.sha256, nullptr) == 1; }

bool Sha256::update(const unsigned char* bytes, std::size_t length) {
    return m_library.digestUpdate(m_context, bytes, length) == 1;
}

bool Sha256::finish(Sha256Digest& digest) { return m_library.digestFinal(m_context, digest.data(), nullptr) == 1; }

}  // namespace tolm::engine
