#pragma once
// systemd unit files (*.service) read as far as Tolm needs them: the first
// command of ExecStart= in [Service], and the unit's Description=. Comments
// (# or ;), CRLF line ends and backslash line continuations are handled. The
// command is never run.
//
// Thread: any; no state. Failure: an unreadable file gives no unit.

#include <optional>
#include <string>
#include <string_view>

namespace tolm::services {

struct UnitFile {
    std::string description;  // [Unit] Description=
    std::string execStart;    // [Service] ExecStart= as written (the first non-empty one)
    std::string program;      // execStartProgram(execStart)
};

UnitFile parseUnitFile(std::string_view text);
std::optional<UnitFile> readUnitFile(const std::string& path);

// The program an ExecStart value starts: its first word with the special
// prefixes "-", "@", ":", "+" and "!" (in any combination, "!!" too)
// dropped and quotes removed. "" when none.
std::string execStartProgram(std::string_view execStart);

}  // namespace tolm::services
