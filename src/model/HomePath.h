#pragma once
// A path as the user knows it: the home folder written "~". Pure; any thread.

#include <QString>

#include <string_view>

namespace tolm::model {

// `path` with a leading `home` (trailing slashes on `home` ignored) written
// "~" ("/h/.config/krita" -> "~/.config/krita", "/h" -> "~"). A path outside
// the home folder, or any path when `home` is empty or "/", stays whole. A
// text comparison: links are not followed.
QString homeRelativePath(std::string_view path, std::string_view home);

}  // namespace tolm::model
