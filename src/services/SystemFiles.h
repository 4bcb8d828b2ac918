#pragma once
// Small text files of /proc, /sys and /etc read below a root folder, so that
// the machine readers can be pointed at a fake tree in tests ("/" in use).
//
// Thread: any; no state. Failure: an unreadable file gives no value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolm::services {

// root joined with an absolute path ("/" + "/proc/stat" gives "/proc/stat").
std::string underRoot(const std::string& root, std::string_view path);

// The whole file through engine::readSmallFile (links followed, at most
// engine::kSmallFileCap bytes); none for a file it skips or cannot read.
std::optional<std::string> readSmallFile(const std::string& path);

// The first line of the file without its line end, or none.
std::optional<std::string> readFirstLine(const std::string& path);

// text without spaces, tabs, line ends and NUL bytes at both ends.
std::string_view trimmed(std::string_view text);

// A decimal integer (optional sign, surrounding blanks allowed), or none.
std::optional<long long> parseInteger(std::string_view text);

// The names inside a folder, sorted bytewise, without "." and ".."; empty
// when the folder cannot be listed.
std::vector<std::string> folderNames(const std::string& path);

// KEY=VALUE lines as in os-release(5) and machine-info(5): the value of key,
// unquoted ('single', "double" with backslash escapes, or bare), or none.
std::optional<std::string> envFileValue(std::string_view text, std::string_view key);

}  // namespace tolm::services
