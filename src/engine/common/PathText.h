#pragma once
// Paths as text: the few comparisons and trims every layer needs, in one
// place so that they agree. Paths are raw bytes; nothing here touches the
// file system except homeFolder(), which reads the environment and the
// password database. A text comparison says nothing about symbolic links:
// where the answer guards a removal, compare identities (SafeRemoval.h).
//
// Thread: any; no state.

#include <string>
#include <string_view>

namespace tolm::engine {

// Appends "/" (unless `path` already ends with one or is empty) and `name`.
void appendPathComponent(std::string& path, std::string_view name);

// path without its trailing slashes; "/" (and "//") stays "/", "" stays "".
std::string_view withoutTrailingSlashes(std::string_view path);
std::string trimTrailingSlashes(std::string path);

// The lexical normal form: repeated slashes merged, "." components dropped,
// "x/.." folded away, no trailing slash ("/" stays "/"). ".." above "/" stays
// at "/"; a relative path keeps its leading ".." components; "" stays "" and a
// relative path that folds to nothing is ".". Symbolic links are not
// resolved, so "link/.." folds to what the text says, not where the kernel
// would go.
std::string normalisePath(std::string_view path);

// True when path is already in normalisePath's form.
bool isNormalPath(std::string_view path);

// True when path is folder or lies inside it, compared component-wise after
// normalising both ("/a/b" holds "/a/b", "/a/b/c" and "/a//b/./c", not
// "/a/bc"). An empty folder holds nothing.
bool isAtOrInside(std::string_view path, std::string_view folder);

// isAtOrInside without the "at": path lies strictly below folder.
bool isStrictlyInside(std::string_view path, std::string_view folder);

// The folder holding path ("/a/b" -> "/a", "/a" -> "/", "a" -> ""), after
// trailing slashes are dropped; "/" has no parent ("").
std::string parentFolder(std::string_view path);

// The last component after trailing slashes are dropped ("/a/b/" -> "b");
// "/" for "/".
std::string_view lastComponent(std::string_view path);

// The user's home folder: $HOME when it is an absolute path, else the home
// folder the password database gives the real user id; trailing slashes
// dropped. Empty only when neither is known. Read anew at each call.
std::string homeFolder();

}  // namespace tolm::engine
