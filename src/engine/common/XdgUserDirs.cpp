/*
 * Lists the user's own folders: the eight default names below the home folder, then those set in
 * configHome/user-dirs.dirs, which is read through readSmallFile. parseUserDirs reads the text
 * line by line and keeps only XDG_*_DIR keys. It strips one pair of surrounding quotes, undoes
 * backslash escapes, expands a leading "$HOME/" and accepts absolute paths. xdgUserDirs merges
 * both lists in order and keeps only the first occurrence of each folder.
 */
#include "engine/common/XdgUserDirs.h"

#include <algorithm>

#include "engine/common/PathText.h"
#include "engine/common/SmallFile.h"

namespace tolm::engine {
namespace {

constexpr std::string_view kDefaultNames[] = {"Desktop",  "Documents", "Downloads", "Music",
                                              "Pictures", "Public",    "Templates", "Videos"};

// Strips spaces and tabs at both ends, plus a trailing carriage return, so a file with CRLF line
// ends parses like one with plain newlines.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool isDirKey(std::string_view key) {
    constexpr std::string_view kPrefix = "XDG_";
    constexpr std::string_view kSuffix = "_DIR";
    // The strict > demands at least one character between prefix and suffix: "XDG__DIR" (8
    // characters) is refused, "XDG_X_DIR" (9) is accepted.
    return key.size() > kPrefix.size() + kSuffix.size() && key.substr(0, kPrefix.size()) == kPrefix &&
           key.substr(key.size() - kSuffix.size()) == kSuffix;
}

std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash makes the next character literal; a lone backslash at the very end is kept
        // as it is.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> parseUserDirs(std::string_view text, const std::string& home) {
    std::vector<std::string> folders;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmedBlanks(text.substr(0, end));
        // A last line without a newline gives npos, so substr takes the rest and the text becomes
        // empty, ending the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !isDirKey(trimmedBlanks(line.substr(0, equals)))) continue;
        std::string_view raw = trimmedBlanks(line.substr(equals + 1));
        if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
        const std::string value = unescaped(raw);
        constexpr std::string_view kHome = "$HOME/";
        std::string folder;
        // With home "/home/a", "$HOME/Bilder" gives "/home/a/Bilder". With an empty home, such a
        // value gives nothing, since it does not start with '/'.
        if (value.compare(0, kHome.size(), kHome) == 0 && !home.empty()) {
            folder = home;
            appendPathComponent(folder, std::string_view(value).substr(kHome.size()));
        } else if (!value.empty() && value.front() == '/') {
            folder = value;
        }
        folder = folder.empty() ? folder : normalisePath(folder);
        // "$HOME/" and "/" name no folder of their own.
        if (folder.empty() || folder == "/" || folder == normalisePath(home)) continue;
        folders.push_back(std::move(folder));
    }
    return folders;
}

std::vector<std::string> xdgUserDirs(const std::string& home, const std::string& configHome) {
    std::vector<std::string> folders;
    if (home.empty()) return folders;
    const auto add = [&](std::string folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    };
    for (std::string_view name : kDefaultNames) {
        std::string folder = normalisePath(home);
        appendPathComponent(folder, name);
        add(std::move(folder));
    }
    if (!configHome.empty()) {
        std::string file = configHome;
        appendPathComponent(file, "user-dirs.dirs");
        const SmallFileRead read = readSmallFile(file);
        if (read.isRead()) {
            for (std::string& folder : parseUserDirs(read.text, home)) add(std::move(folder));
        }
    }
    return folders;
}

}  // namespace tolm::engine
