#pragma once
// Desktop entry files (*.desktop: autostart entries, application launchers)
// read as far as Tolm needs them: the [Desktop Entry] group's Name, Exec,
// Icon and Hidden keys. Localised keys (Name[de]) are passed over. Lines may
// end in CRLF; a file without any group header is read as if its keys stood
// in [Desktop Entry]. The command is never run.
//
// Thread: any; no state. Failure: an unreadable file gives no entry.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolm::services {

struct DesktopEntry {
    std::string name;     // Name=, unlocalised, escapes decoded
    std::string exec;     // Exec= as written, escapes decoded
    std::string program;  // execProgram(exec)
    std::string icon;     // Icon=: a theme icon name or an absolute path
    bool hidden = false;  // Hidden=true: the entry counts as deleted
};

DesktopEntry parseDesktopEntry(std::string_view text);
std::optional<DesktopEntry> readDesktopEntry(const std::string& path);

// The arguments of an Exec value under the desktop-entry quoting rules:
// blanks separate arguments; inside double quotes a backslash escapes " ` $
// and \; field codes (%f %F %u %U %i %c %k ...) are dropped, "%%" is "%".
std::vector<std::string> execArguments(std::string_view exec);

// The program an Exec value starts: its first argument, after a leading
// "env" and the VAR=value assignments that follow it. "" when none.
std::string execProgram(std::string_view exec);

}  // namespace tolm::services
