/*
 * Checks that one Sha256 hasher gives the same digest whether its input arrives whole or in
 * pieces, and that it can be restarted for further digests. Digests are spelled as hex through
 * duplicateKey, so they read the way a duplicate group's key does.
 */
#include "engine/duplicates/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/duplicates/DuplicateFinder.h"

using tolm::engine::duplicateKey;
using tolm::engine::Sha256;
using tolm::engine::Sha256Digest;

namespace {

// Lowercase hex digits, as a duplicate group's key spells its digest.
std::string hex(const Sha256Digest& digest) {
    // Size 0 makes the key end in exactly "-0", so the fixed two-character trim below leaves only
    // the hex digits; a larger size would leave digits behind.
    const std::string key =
        duplicateKey(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()), 0);
    return key.substr(0, key.size() - 2);  // less "-0"
}

}  // namespace

TEST(Sha256, DigestsInPiecesAndReusesTheHasher) {
    const auto hasher = Sha256::make();
    ASSERT_NE(hasher, nullptr);
    const std::string text = "abc";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    Sha256Digest digest{};
    // Two rounds on one hasher: the second round matches only if start() clears everything the
    // first finish() left behind.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(hasher->start());
        ASSERT_TRUE(hasher->update(bytes, 1));
        ASSERT_TRUE(hasher->update(bytes + 1, 2));
        ASSERT_TRUE(hasher->finish(digest));
        EXPECT_EQ(hex(digest), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    }
    // start() followed by finish() with no update in between must give the digest of no bytes at
    // all.
    ASSERT_TRUE(hasher->start());
    ASSERT_TRUE(hasher->finish(digest));
    EXPECT_EQ(hex(digest), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
