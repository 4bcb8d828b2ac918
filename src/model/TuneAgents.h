#pragma once
// The programs that start at log-in or with the system, for the Tune screen:
// the user's autostart entries, the system's autostart entries and the
// system's own services, read from their folders without running anything.
//
// Thread: any; reads the folders and files each call, no state.
// Failure: a folder that cannot be listed gives nothing; a file that cannot
// be read is listed under its file name, without a program.

#include <optional>
#include <string>
#include <vector>

#include "engine/common/ItemIdentity.h"

namespace tolm::model {

// Which kind of folder an entry was found in.
enum class AgentFolderKind {
    userAutostart,    // $XDG_CONFIG_HOME/autostart/*.desktop: the user's own, removable
    systemAutostart,  // <each XDG_CONFIG_DIRS folder>/autostart/*.desktop, /etc/xdg/autostart/*.desktop
    systemServices,   // /etc/systemd/system/*.service
};

struct AgentFolder {
    std::string path;
    AgentFolderKind kind = AgentFolderKind::userAutostart;
};

// One entry as found, before sorting; raw bytes.
struct AgentEntry {
    std::string label;                   // Name= of a desktop entry, else the file name without its suffix
    std::string path;                    // folder + "/" + file name
    std::optional<std::string> program;  // what it starts, found on disk; never run
    bool removable = false;              // a user entry that switches off no system entry
    bool overridesSystem = false;        // a user entry named like a system autostart entry
    engine::ItemIdentity identity{};     // the file itself as listed (a link's own)
};

// This user's folders: agentFolders of $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS.
std::vector<AgentFolder> systemAgentFolders();

// The folders in listing order: configHome + "/autostart" (none when
// configHome is empty); "/autostart" below each absolute folder of
// configDirs (a colon-separated XDG_CONFIG_DIRS value; "/etc/xdg" when it
// names none), then /etc/xdg/autostart unless already listed; then
// /etc/systemd/system. Each folder once.
std::vector<AgentFolder> agentFolders(const std::string& configHome, const char* configDirs);

// Every entry of the folders, folder by folder, each folder's names in the
// file system's order. Desktop entries end exactly in ".desktop", units in
// ".service" (hidden names too); only regular files and symbolic links are
// entries (a folder named "x.desktop" is not one). Files are read through
// engine::readSmallFile: one that is skipped (a link to a FIFO, a device, a
// file over the cap) is listed under its file name, without a program. A
// user entry named like an entry of any system autostart folder overrides
// it. Each entry carries the identity the listing read. A bare program name is looked up in searchPath (a PATH value); a
// relative one gives no program.
std::vector<AgentEntry> listAgentEntries(const std::vector<AgentFolder>& folders, const std::string& searchPath);

// The program a first command-line token names: an absolute path that
// exists (links followed), or a bare name found as an executable file in one
// of searchPath's absolute folders; none for anything else.
std::optional<std::string> resolveProgram(const std::string& token, const std::string& searchPath);

}  // namespace tolm::model
