#include "model/TuneAgents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "engine/common/DirectoryReader.h"
#include "engine/common/PathText.h"
#include "engine/common/XdgBaseDirs.h"
#include "engine/removal/ListedItem.h"
#include "services/DesktopEntry.h"
#include "services/UnitFile.h"

namespace tolm::model {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view suffixOf(AgentFolderKind kind) {
    return kind == AgentFolderKind::systemServices ? ".service" : ".desktop";
}

// What one file says about itself: its display name and the first token of
// the command it runs, as written.
struct EntryFacts {
    std::optional<std::string> name;
    std::optional<std::string> command;
};

EntryFacts readDesktopFacts(const std::string& path) {
    EntryFacts facts;
    if (auto entry = services::readDesktopEntry(path)) {
        if (!entry->name.empty()) facts.name = entry->name;
        if (!entry->program.empty()) facts.command = entry->program;
    }
    return facts;
}

// A unit is known by its file name; its description is a sentence, not a name.
EntryFacts readUnitFacts(const std::string& path) {
    EntryFacts facts;
    if (auto unit = services::readUnitFile(path)) {
        if (!unit->program.empty()) facts.command = unit->program;
    }
    return facts;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> resolveProgram(const std::string& token, const std::string& searchPath) {
    if (token.empty()) return std::nullopt;
    if (token.front() == '/') {
        struct stat info {};
        if (::stat(token.c_str(), &info) != 0) return std::nullopt;
        return token;
    }
    // "bin/tool" or "./tool" would be looked up against whatever folder Tolm
    // happens to run in, not where the session starts it.
    if (token.find('/') != std::string::npos) return std::nullopt;
    size_t start = 0;
    while (start <= searchPath.size()) {
        const size_t end = std::min(searchPath.find(':', start), searchPath.size());
        std::string folder = searchPath.substr(start, end - start);
        start = end + 1;
        // An empty or relative entry means the working folder: skipped.
        if (folder.empty() || folder.front() != '/') continue;
        if (folder.back() != '/') folder += '/';
        std::string candidate = folder + token;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<AgentEntry> listAgentEntries(const std::vector<AgentFolder>& folders, const std::string& searchPath) {
    // The file names of the system's autostart entries: a user entry of the
    // same name switches that entry off or changes it.
    std::unordered_set<std::string> systemAutostartNames;
    struct Listed {
        std::string name;
        engine::ItemIdentity identity;
    };
    std::vector<std::pair<const AgentFolder*, std::vector<Listed>>> listed;
    for (const AgentFolder& folder : folders) {
        auto entries = engine::readDirectory(folder.path);
        if (!entries) continue;
        const std::string_view suffix = suffixOf(folder.kind);
        std::vector<Listed> files;
        for (const engine::DirEntry& entry : *entries) {
            if (!endsWith(entry.name, suffix)) continue;
            if (entry.objType != engine::kObjTypeRegular && entry.objType != engine::kObjTypeSymlink) continue;
            files.push_back({entry.name, engine::identityAt(folder.path + "/" + entry.name)});
            if (folder.kind == AgentFolderKind::systemAutostart) systemAutostartNames.insert(entry.name);
        }
        listed.emplace_back(&folder, std::move(files));
    }

    std::vector<AgentEntry> agents;
    for (const auto& [folder, files] : listed) {
        const std::string_view suffix = suffixOf(folder->kind);
        for (const auto& [name, identity] : files) {
            AgentEntry agent;
            agent.path = folder->path + "/" + name;
            agent.identity = identity;
            const EntryFacts facts = folder->kind == AgentFolderKind::systemServices ? readUnitFacts(agent.path)
                                                                                     : readDesktopFacts(agent.path);
            agent.label = facts.name.value_or(name.substr(0, name.size() - suffix.size()));
            if (facts.command) agent.program = resolveProgram(*facts.command, searchPath);
            if (folder->kind == AgentFolderKind::userAutostart) {
                // Trashing such an entry would turn the system's entry back on.
                agent.overridesSystem = systemAutostartNames.count(name) > 0;
                agent.removable = !agent.overridesSystem;
            }
            agents.push_back(std::move(agent));
        }
    }
    return agents;
}

std::vector<AgentFolder> agentFolders(const std::string& configHome, const char* configDirs) {
    std::vector<AgentFolder> folders;
    // Without a home folder there is no user folder to list.
    if (!configHome.empty()) folders.push_back({configHome + "/autostart", AgentFolderKind::userAutostart});
    const auto addSystem = [&](std::string_view base) {
        std::string path = engine::normalisePath(std::string(base));
        if (path == "/") path.clear();
        path += "/autostart";
        for (const AgentFolder& folder : folders) {
            if (folder.path == path) return;
        }
        folders.push_back({std::move(path), AgentFolderKind::systemAutostart});
    };
    // The session starts entries from every folder of XDG_CONFIG_DIRS, so a
    // user entry can override any of them.
    std::string_view dirs = configDirs ? configDirs : "";
    bool any = false;
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty() || dir.front() != '/') continue;
        addSystem(dir);
        any = true;
    }
    if (!any) addSystem("/etc/xdg");
    addSystem("/etc/xdg");
    folders.push_back({"/etc/systemd/system", AgentFolderKind::systemServices});
    return folders;
}

std::vector<AgentFolder> systemAgentFolders() {
    return agentFolders(engine::xdgBaseDirs().configHome, std::getenv("XDG_CONFIG_DIRS"));
}

}  // namespace tolm::model
