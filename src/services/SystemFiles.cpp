/*
 * Reads small text files below a root and picks values out of their text. Paths are joined with
 * underRoot and read whole or by first line; the text is then trimmed, parsed as an integer or
 * searched for KEY=VALUE assignments.
 */
#include "services/SystemFiles.h"

#include <algorithm>
#include <charconv>

#include "engine/common/DirectoryReader.h"
#include "engine/common/PathText.h"
#include "engine/common/SmallFile.h"

namespace tolm::services {

std::string underRoot(const std::string& root, std::string_view path) {
    std::string joined(engine::withoutTrailingSlashes(root));
    // A root of "/" adds nothing, so "/" and "/proc/stat" give "/proc/stat" rather than
    // "//proc/stat", while "/tmp/fake/" gives "/tmp/fake/proc/stat".
    if (joined == "/") joined.clear();
    joined.append(path);
    return joined;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    engine::SmallFileRead file = engine::readSmallFile(path);
    if (!file.isRead()) return std::nullopt;
    return std::move(file.text);
}

std::optional<std::string> readFirstLine(const std::string& path) {
    auto text = readSmallFile(path);
    if (!text) return std::nullopt;
    size_t end = text->find('\n');
    // A file without any line end is returned whole.
    if (end != std::string::npos) text->resize(end);
    return text;
}

std::string_view trimmed(std::string_view text) {
    // The length is given because the literal holds a NUL byte, which would otherwise end it after
    // four characters.
    constexpr std::string_view kBlank{" \t\r\n\0", 5};
    size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

std::optional<long long> parseInteger(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts a minus sign but not a plus, so one leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed and must fit in long long, so "12abc" and values out
    // of range give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    auto entries = engine::readDirectory(path);
    if (!entries) return names;
    for (auto& entry : *entries) names.push_back(std::move(entry.name));
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// One value of an os-release style line: quotes removed, escapes undone.
std::string unquote(std::string_view raw) {
    raw = trimmed(raw);
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') {
        // Single quotes are removed with no escape processing.
        return std::string(raw.substr(1, raw.size() - 2));
    }
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
        std::string value;
        for (size_t i = 0; i < raw.size(); ++i) {
            // A backslash drops out and the character after it is kept as it is, so "a\"b" gives
            // a"b. A backslash at the very end stays.
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value.push_back(raw[i]);
        }
        return value;
    }
    return std::string(raw);
}
}  // namespace

std::optional<std::string> envFileValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        // Keys are compared after trimming, so "NAME = x" matches the key NAME; lines without '='
        // are ignored.
        if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != key) continue;
        found = unquote(line.substr(eq + 1));  // a later assignment wins, as in the shell
    }
    return found;
}

}  // namespace tolm::services
