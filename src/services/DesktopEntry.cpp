/*
 * Parses a desktop entry's text line by line, keeping the first Name, Exec, Icon and Hidden values
 * of the [Desktop Entry] group with their backslash escapes decoded. After the loop, the decoded
 * Exec value goes through execArguments, which splits it under the quoting and field-code rules.
 * execProgram then takes the program from those arguments, stepping past a leading env and its
 * assignments. readDesktopEntry only adds the file read, and nothing is kept between calls.
 */
#include "services/DesktopEntry.h"

#include "engine/common/PathText.h"
#include "services/SystemFiles.h"

namespace tolm::services {
namespace {

constexpr std::string_view kGroup = "Desktop Entry";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The escapes of a string value: \s \n \t \r \\; others stay as written.
std::string decodeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as written.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            // An unknown escape keeps its backslash, so "\x" stays "\x".
            default: out += '\\'; out += value[i];
        }
    }
    return out;
}

bool isFieldCode(char c) { return std::string_view("fFuUdDnNickvm").find(c) != std::string_view::npos; }

}  // namespace

std::vector<std::string> execArguments(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inToken = false;
    bool quoted = false;
    bool wasQuoted = false;
    // Called at each blank outside quotes and once after the loop, so the last token is never
    // lost.
    const auto finish = [&] {
        // A token that was only field codes is gone; "" written in quotes stays.
        if (inToken && (!current.empty() || wasQuoted)) arguments.push_back(current);
        current.clear();
        inToken = wasQuoted = false;
    };
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Inside quotes, blanks and % are plain characters and only a closing quote ends quoting;
        // the token goes on after it, so a"b c"d gives the single argument ab cd.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (isBlank(c)) {
            finish();
            continue;
        }
        inToken = true;
        if (c == '"') {
            quoted = wasQuoted = true;
        } else if (c == '%' && i + 1 < exec.size() && (exec[i + 1] == '%' || isFieldCode(exec[i + 1]))) {
            if (exec[++i] == '%') current += '%';
        } else {
            current += c;
        }
    }
    finish();
    return arguments;
}

std::string execProgram(std::string_view exec) {
    const std::vector<std::string> arguments = execArguments(exec);
    size_t first = 0;
    // Example: "env LANG=C firefox %u" gives env, LANG=C and firefox; first steps past env and
    // LANG=C to index 2, and the program is "firefox".
    if (first < arguments.size() && engine::lastComponent(arguments[first]) == "env") {
        ++first;
        while (first < arguments.size() && arguments[first].find('=') != std::string::npos) ++first;
    }
    return first < arguments.size() ? arguments[first] : std::string();
}

DesktopEntry parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inGroup = true;  // keys before any group header count as the entry's
    bool seen[4] = {};    // the first of each key wins
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // A header that does not close with "]" also turns reading off, so keys are ignored
            // until the next valid [Desktop Entry] header.
            inGroup = line.back() == ']' && line.substr(1, line.size() - 2) == kGroup;
            continue;
        }
        if (!inGroup) continue;
        const size_t equals = line.find('=');
        // Keys are compared exactly, so Name[de] never matches "Name".
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value = decodeValue(trimmed(line.substr(equals + 1)));
        if (key == "Name" && !seen[0]) {
            entry.name = value;
            seen[0] = true;
        } else if (key == "Exec" && !seen[1]) {
            entry.exec = value;
            seen[1] = true;
        } else if (key == "Icon" && !seen[2]) {
            entry.icon = value;
            seen[2] = true;
        } else if (key == "Hidden" && !seen[3]) {
            // Only the exact text "true" hides the entry; "True" or "1" leave it visible.
            entry.hidden = value == "true";
            seen[3] = true;
        }
    }
    // Derived once after the loop from the Exec value that was kept; without an Exec key, program
    // is "".
    entry.program = execProgram(entry.exec);
    return entry;
}

std::optional<DesktopEntry> readDesktopEntry(const std::string& path) {
    const std::optional<std::string> text = readSmallFile(path);
    if (!text) return std::nullopt;
    return parseDesktopEntry(*text);
}

}  // namespace tolm::services
