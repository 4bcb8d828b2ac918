/*
 * Makes a fresh folder under the system temp directory for each fixture, writes test files into it
 * by path, and removes the whole tree when the fixture goes away.
 */
#include "support/FakeTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tolm::test {

FakeTree::FakeTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolm-tree-XXXXXX").string();
    // mkdtemp fills in the XXXXXX within pattern's own buffer, so m_root gets the name it made.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_root = pattern;
}

FakeTree::~FakeTree() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void FakeTree::write(std::string_view path, std::string_view text) const {
    // Plain concatenation, so path must begin with '/'.
    std::filesystem::path full = m_root + std::string(path);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace tolm::test
