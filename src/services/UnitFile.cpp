/*
 * Reads a unit file's text as logical lines, follows the section headers, and keeps the first
 * Description= of [Unit] and the ExecStart= of [Service] left after any resets; the program is
 * then cut from that command. readUnitFile only adds the read through readSmallFile and gives no
 * unit when that yields nothing, so parseUnitFile can be given text directly.
 */
#include "services/UnitFile.h"

#include <vector>

#include "services/SystemFiles.h"

namespace tolm::services {
namespace {

// The logical lines: CR dropped, a trailing backslash joins the next line.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string pending;
    bool continuing = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline this is the last line, and emptying the text ends the loop; a final
        // newline therefore adds no empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view bare = trimmed(line);
        // Comment lines inside a continuation are skipped, as systemd does.
        if (continuing && !bare.empty() && (bare.front() == '#' || bare.front() == ';')) continue;
        if (!line.empty() && line.back() == '\\') {
            pending.append(line.substr(0, line.size() - 1));
            pending += ' ';
            continuing = true;
            continue;
        }
        pending.append(line);
        lines.push_back(std::move(pending));
        pending.clear();
        continuing = false;
    }
    // Text that ends on a continuation still yields what was gathered.
    if (!pending.empty()) lines.push_back(std::move(pending));
    return lines;
}

}  // namespace

std::string execStartProgram(std::string_view execStart) {
    std::string_view rest = trimmed(execStart);
    // Example: !!/bin/sh -c true drops both ! and gives /bin/sh.
    while (!rest.empty() && std::string_view("-@:+!").find(rest.front()) != std::string_view::npos)
        rest.remove_prefix(1);
    std::string program;
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        const char quote = rest.front();
        for (size_t i = 1; i < rest.size() && rest[i] != quote; ++i) {
            // A backslash takes the next character literally, so an escaped quote does not end the
            // word; without a closing quote the rest of the value is taken.
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            program += rest[i];
        }
        return program;
    }
    for (const char c : rest) {
        if (c == ' ' || c == '\t') break;
        program += c;
    }
    return program;
}

UnitFile parseUnitFile(std::string_view text) {
    UnitFile unit;
    std::string section;
    bool described = false;
    for (const std::string& logical : logicalLines(text)) {
        const std::string_view line = trimmed(logical);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // [Unit] gives Unit; a header with no closing bracket clears the section, so its keys
            // are ignored until the next valid header.
            section = line.back() == ']' ? std::string(line.substr(1, line.size() - 2)) : std::string();
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (section == "Unit" && key == "Description" && !described) {
            unit.description = value;
            described = true;
        } else if (section == "Service" && key == "ExecStart") {
            // An empty assignment resets the list; later ones add to it.
            if (value.empty()) {
                unit.execStart.clear();
            } else if (unit.execStart.empty()) {
                // Only the first non-empty value since the last reset is kept: /a, then empty,
                // then /b gives /b; /a then /b gives /a.
                unit.execStart = value;
            }
        }
    }
    unit.program = execStartProgram(unit.execStart);
    return unit;
}

std::optional<UnitFile> readUnitFile(const std::string& path) {
    const std::optional<std::string> text = readSmallFile(path);
    if (!text) return std::nullopt;
    return parseUnitFile(*text);
}

}  // namespace tolm::services
