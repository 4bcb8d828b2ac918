/*
 * Finds the applications kept in the home's Applications folder, either AppImage files or folders
 * holding an executable AppRun or a desktop entry, and the data each may have left behind.
 * scanApplications surveys that folder with the scan engine, and collectApplications turns its top
 * entries into InstalledApp records with a size, a desktop entry, an identifier and an icon.
 * dataLocations derives candidate leftover paths from an identifier and a name under the XDG base
 * folders, dropping any that isProtectedLocation guards. findLeftovers measures the candidates
 * that exist, and markSharedLeftovers flags those another listed app also claims.
 * currentAppsPlaces gathers every folder these calls need into one AppsPlaces, which is passed to
 * all of them.
 */
#include "model/AppsCatalogue.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "engine/common/DirectoryReader.h"
#include "engine/common/PathText.h"
#include "engine/common/XdgBaseDirs.h"
#include "engine/common/XdgUserDirs.h"
#include "engine/reclaim/ItemSize.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/removal/Trash.h"
#include "engine/survey/ScanEngine.h"
#include "engine/survey/UpdateStream.h"
#include "services/DesktopEntry.h"

namespace tolm::model {
namespace {

// Both suffixes are matched without regard to letter case, so "Tool.APPIMAGE" counts as an
// AppImage.
constexpr std::string_view kAppImageSuffix = ".AppImage";
constexpr std::string_view kDesktopSuffix = ".desktop";

// Folder and file names that many programs share inside the XDG folders.
// Sorted, lower case; compared without regard to letter case.
constexpr std::string_view kSharedNames[] = {
    "applications",
    "autostart",
    "backgrounds",
    "dbus-1",
    "dconf",
    "desktop-directories",
    "environment.d",
    "flatpak",
    "fontconfig",
    "fonts",
    "gconf",
    "gnome-session",
    "gnome-shell",
    "gtk-2.0",
    "gtk-3.0",
    "gtk-4.0",
    "gvfs-metadata",
    "ibus",
    "icons",
    "keyrings",
    "menus",
    "mime",
    "mimeapps.list",
    "pipewire",
    "pulse",
    "recently-used.xbel",
    "snap",
    "sounds",
    "systemd",
    "themes",
    "thumbnails",
    "trash",
    "user-dirs.conf",
    "user-dirs.dirs",
    "user-dirs.locale",
    "wireplumber",
    "xdg-desktop-portal",
    "xsettingsd",
};

// Lowers ASCII capitals only; every other byte passes unchanged, including UTF-8 sequences.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// Compares the last suffix.size() bytes one by one after lowering; a text shorter than the suffix
// never matches.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (lower(tail[i]) != lower(suffix[i])) return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A dotted number starts at text[i]: digits, ".", a digit.
bool dottedNumberAt(std::string_view text, std::size_t i) {
    // Example: in "App-1.2" from i=4, j stops at the '.' (index 5), text[6] is '2', so the result
    // is true. "App-1." and "App-.2" give false.
    std::size_t j = i;
    while (j < text.size() && isDigit(text[j])) ++j;
    return j > i && j + 1 < text.size() && text[j] == '.' && isDigit(text[j + 1]);
}

// One path component we may join to a base folder.
bool isPlainComponent(std::string_view name) {
    // Leading dots are refused, which also rules out "." and "..". Slashes and NUL are refused
    // too, so a join always lands exactly one level below its base.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    engine::appendPathComponent(path, name);
    return path;
}

std::string normal(const std::string& path) { return engine::normalisePath(path); }

// Gives "" when realpath fails, for example on a missing path. holds treats "" as matching
// nothing.
std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return {};
    return buffer;
}

// The path with its folder resolved and its last component kept as written:
// the place itself is never followed (a link there is moved as the link).
std::string resolvedParent(const std::string& path) {
    // A bare name, or a path directly under "/", has no folder to resolve and gives "".
    const std::string folder = engine::parentFolder(path);
    if (folder.empty() || folder == "/") return {};
    const std::string parent = resolved(folder);
    if (parent.empty()) return {};
    return joined(parent, engine::lastComponent(path));
}

// `folder` is `path` or lies below it.
bool holds(const std::string& path, const std::string& folder) {
    // An empty path holds nothing, so a failed resolve can never count as a match.
    return !path.empty() && engine::isAtOrInside(folder, path);
}

// Uses lstat, so a dangling link exists and a link is described by itself, not by its target.
bool exists(const std::string& path, struct stat* out = nullptr) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (out) *out = st;
    return true;
}

// Two spellings of one existing folder (links followed).
bool sameFolder(const std::string& a, const std::string& b) {
    // stat follows links on both sides; if either call fails the answer is false.
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// path's folder is home: by text, or by identity however either is spelt.
// Everything there is the user's own, whichever program's name it bears.
bool liesDirectlyInside(const std::string& path, const std::string& home) {
    // An empty home guards nothing here.
    if (home.empty()) return false;
    const std::string folder = engine::parentFolder(path);
    if (folder.empty()) return false;
    // Compares the normalised texts first, then falls back on device and inode, so a home reached
    // through a link still counts.
    return normal(folder) == normal(home) || sameFolder(folder, home);
}

// A desktop entry is a file, or a link to one; a folder, a FIFO or a device
// with such a name is none.
bool isFileOrLink(const engine::DirEntry& entry) {
    return entry.objType == engine::kObjTypeRegular || entry.objType == engine::kObjTypeSymlink;
}

// What the catalogue takes from a desktop entry.
struct EntryFacts {
    std::string program;  // the program Exec= runs, "" when none
    std::string icon;
};

std::optional<EntryFacts> readEntryFacts(const std::string& path) {
    const auto entry = services::readDesktopEntry(path);
    if (!entry) return std::nullopt;
    return EntryFacts{entry->program, entry->icon};
}

// Example: "org.example.Tool.desktop" gives "org.example.Tool". "Tool.desktop" has no dot, and a
// shared name such as "user-dirs.conf" is in the table, so both give nothing.
std::optional<std::string> identifierFromEntry(const std::string& entryPath) {
    std::string_view file = engine::lastComponent(entryPath);
    if (!endsWithIgnoringCase(file, kDesktopSuffix)) return std::nullopt;
    file.remove_suffix(kDesktopSuffix.size());
    if (!isReverseDnsIdentifier(file) || isSharedName(file)) return std::nullopt;
    return std::string(file);
}

struct OuterEntry {
    std::string path;
    std::string program;  // normalised
    std::string icon;
};

// The desktop entries of the user's applications folder, in name order.
std::vector<OuterEntry> readOuterEntries(const AppsPlaces& places) {
    // A missing or unreadable applications folder gives an empty list.
    std::vector<OuterEntry> out;
    const auto listing = engine::readDirectory(places.desktopEntries);
    if (!listing) return out;
    std::vector<std::string> names;
    for (const auto& entry : *listing) {
        if (!isFileOrLink(entry) || entry.name.front() == '.') continue;
        if (endsWithIgnoringCase(entry.name, kDesktopSuffix)) names.push_back(entry.name);
    }
    // Byte order fixes which entry entryNaming meets first when two entries point at one program.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = joined(places.desktopEntries, name);
        const auto facts = readEntryFacts(path);
        // Keeps only entries with an absolute Exec program, since matching compares paths. The
        // program is normalised once here.
        if (!facts || facts->program.empty() || facts->program.front() != '/') continue;
        out.push_back({path, normal(facts->program), facts->icon});
    }
    return out;
}

// The outer entry whose program is the application or lies inside its folder.
const OuterEntry* entryNaming(const std::vector<OuterEntry>& entries, const std::string& appPath) {
    // The first entry in name order wins. An entry whose program lies inside the application also
    // names it: /home/u/Applications/Tool/AppRun names the folder Tool.
    const std::string app = normal(appPath);
    for (const OuterEntry& entry : entries) {
        if (holds(app, entry.program)) return &entry;
    }
    return nullptr;
}

struct FolderFacts {
    bool isApp = false;
    std::string innerEntry;  // the first *.desktop at its top, by name
};

FolderFacts readAppFolder(const std::string& folder) {
    FolderFacts facts;
    const auto listing = engine::readDirectory(folder);
    if (!listing) return facts;
    std::vector<std::string> entries;
    for (const auto& entry : *listing) {
        // A folder named AppRun is skipped, and AppRun counts only when it resolves to a regular
        // file with any execute bit set.
        if (entry.name == "AppRun" && !entry.isDirectory()) {
            // AppRun is often a link into the folder's own tree: follow it.
            struct stat st;
            const std::string path = joined(folder, entry.name);
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) facts.isApp = true;
        } else if (isFileOrLink(entry) && entry.name.front() != '.' && entry.name.size() > kDesktopSuffix.size() &&
                   endsWithIgnoringCase(entry.name, kDesktopSuffix)) {
            entries.push_back(entry.name);
        }
    }
    // Either an executable AppRun or any top-level .desktop file marks the folder as an app. The
    // first such file by name becomes its inner entry.
    if (!entries.empty()) {
        std::sort(entries.begin(), entries.end());
        facts.isApp = true;
        facts.innerEntry = joined(folder, entries.front());
    }
    return facts;
}

// Runs the survey engine over roots on this thread; returns the finished root.
std::shared_ptr<engine::FSNode> survey(const std::vector<std::string>& roots, engine::CancelFlag& cancel,
                                       std::int64_t workers) {
    // The slot is shared between the callback copied into the stream and this frame. If no
    // Finished arrives, the empty pointer is returned, and callers treat that as nothing surveyed.
    auto result = std::make_shared<std::shared_ptr<engine::FSNode>>();
    engine::UpdateStream stream([result](engine::ScanUpdate&& update) {
        // Called on this thread after the walk: the engine sends Finished
        // from the thread that runs runScan.
        if (auto* finished = std::get_if<engine::ScanUpdate::Finished>(&update.value)) *result = finished->root;
    });
    engine::ScanEngine::runScan(stream, roots, cancel, workers);
    return *result;
}

// Allocated bytes of each path (files and links by their own blocks, folders
// with one survey over all of them, which stops once cancel is raised), in order.
std::vector<std::int64_t> measure(const std::vector<std::string>& paths, engine::CancelFlag& cancel) {
    // Every size starts at 0, and a path that no longer exists keeps it.
    std::vector<std::int64_t> sizes(paths.size(), 0);
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        struct stat st;
        if (!exists(paths[i], &st)) continue;
        if (S_ISDIR(st.st_mode)) {
            folders.push_back(paths[i]);
        } else {
            // st_blocks counts 512-byte units, so 8 blocks give 4096 bytes.
            sizes[i] = static_cast<std::int64_t>(st.st_blocks) * 512;
        }
    }
    if (folders.empty()) return sizes;
    // All folders go through one survey; each comes back as a child of the nameless root, named by
    // the path given.
    const auto root = survey(folders, cancel, 2);
    if (!root) return sizes;
    // Children are matched by exact text, so a folder whose child name differs from the path given
    // keeps 0.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (const auto& child : root->children) {
            if (child->name == paths[i]) sizes[i] = child->size;
        }
    }
    return sizes;
}

}  // namespace

// Reads home, the XDG base and user folders and the home trash at call time. Applications is
// home/Applications, desktop entries live under dataHome/applications, and sandbox data under
// home/.var/app.
AppsPlaces currentAppsPlaces(std::vector<std::string> scanRoots) {
    AppsPlaces places;
    places.home = engine::homeFolder();
    const engine::XdgBaseDirs xdg = engine::xdgBaseDirs();
    places.dataHome = xdg.dataHome;
    places.configHome = xdg.configHome;
    places.cacheHome = xdg.cacheHome;
    places.stateHome = xdg.stateHome;
    places.applications = joined(places.home, "Applications");
    places.desktopEntries = joined(places.dataHome, "applications");
    places.sandboxData = joined(places.home, ".var/app");
    places.trash = engine::homeTrashFolder();
    places.scanRoots = std::move(scanRoots);
    places.userFolders = engine::xdgUserDirs(places.home, places.configHome);
    return places;
}

// Only the folders among these that exist become anchors. The trash, the scan roots and the user
// folders are not part of a listing's anchors.
std::vector<engine::Anchor> listingAnchors(const AppsPlaces& places) {
    return engine::existingAnchors({places.home, places.dataHome, places.configHome, places.cacheHome, places.stateHome,
                                    places.applications, places.desktopEntries, places.sandboxData});
}

// Something must come before the suffix: a file named just ".AppImage" is not one.
bool hasAppImageSuffix(std::string_view fileName) {
    return fileName.size() > kAppImageSuffix.size() && endsWithIgnoringCase(fileName, kAppImageSuffix);
}

// Cuts at the first '-', '_' or space that is followed by an optional 'v' and a dotted number.
// Example: "Tool-v1.2.3-x86_64.AppImage" loses its suffix, the '-' at 4 is followed by 'v' and
// then "1.2", so the result is "Tool". A separator at the very first or last position is never
// taken.
std::string appNameFromFileName(std::string_view fileName) {
    std::string_view name = fileName;
    if (hasAppImageSuffix(name)) name.remove_suffix(kAppImageSuffix.size());
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c != '-' && c != '_' && c != ' ') continue;
        std::size_t start = i + 1;
        if (name[start] == 'v' || name[start] == 'V') ++start;
        if (dottedNumberAt(name, start)) return std::string(name.substr(0, i));
    }
    return std::string(name);
}

// Requires at least one dot, no leading, trailing or doubled dot, and only ASCII letters, digits,
// '-' and '_'. "org.example.Tool" passes; "Tool" and "org..x" fail.
bool isReverseDnsIdentifier(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool dot = false;
    char previous = 0;
    for (char c : text) {
        const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '-' || c == '_';
        if (c == '.') {
            if (previous == '.') return false;
            dot = true;
        } else if (!word) {
            return false;
        }
        previous = c;
    }
    return dot;
}

bool isSharedName(std::string_view name) {
    // The name is lowered before the lookup, so "Flatpak" matches. The table must therefore stay
    // in lower case.
    const std::string key = lowerCase(name);
    return std::find(std::begin(kSharedNames), std::end(kSharedNames), key) != std::end(kSharedNames);
}

bool isProtectedLocation(const std::string& path, const AppsPlaces& places) {
    // The guarded set is home, the four base folders, Applications, the trash, every scan root and
    // every user folder.
    std::vector<std::string> guarded = {places.home,      places.dataHome,     places.configHome, places.cacheHome,
                                        places.stateHome, places.applications, places.trash};
    guarded.insert(guarded.end(), places.scanRoots.begin(), places.scanRoots.end());
    guarded.insert(guarded.end(), places.userFolders.begin(), places.userFolders.end());

    // Unset places are dropped so that they take no part in the comparisons below.
    std::erase(guarded, std::string());
    const std::string written = normal(path);
    // Anything sitting directly in home is refused outright, whichever program's name it bears.
    if (liesDirectlyInside(written, places.home)) return true;
    // "/", the home folder, what holds it, and each guarded folder however
    // spelt: by identity.
    if (engine::removalRefusal(written, engine::RemovalRules{places.home, guarded, {}, {}})) return true;
    // What holds a guarded folder: by text, as written and as resolved.
    const std::string viaParent = normal(resolvedParent(written));
    // Refuses any path that, as written or with its parent resolved, is a guarded folder or holds
    // one. For example, home/.local is refused when dataHome is home/.local/share.
    for (const std::string& folder : guarded) {
        const std::string asWritten = normal(folder);
        const std::string asResolved = resolved(asWritten);
        for (const std::string& candidate : {written, viaParent}) {
            if (holds(candidate, asWritten) || holds(candidate, asResolved)) return true;
        }
    }
    return false;
}

std::vector<std::string> dataLocations(const std::optional<std::string>& bundleID, const std::string& name,
                                       const AppsPlaces& places) {
    std::vector<std::string> out;
    // A candidate must be a plain component that is not a shared name, not already listed, and not
    // protected. The normalised path is what gets compared and returned.
    auto add = [&](const std::string& base, std::string_view component) {
        if (base.empty() || !isPlainComponent(component) || isSharedName(component)) return;
        std::string path = normal(joined(base, component));
        if (std::find(out.begin(), out.end(), path) != out.end()) return;
        if (isProtectedLocation(path, places)) return;
        out.push_back(std::move(path));
    };
    // A well-formed identifier is tried under all five bases, sandbox data included; a malformed
    // one is ignored.
    if (bundleID && isReverseDnsIdentifier(*bundleID)) {
        for (const std::string* base :
             {&places.dataHome, &places.cacheHome, &places.configHome, &places.stateHome, &places.sandboxData}) {
            add(*base, *bundleID);
        }
    }
    // The name is tried as written and in lower case under data, cache and config only. For "Tool"
    // that gives dataHome/Tool and dataHome/tool; equal spellings collapse in add.
    const std::string lowered = lowerCase(name);
    for (const std::string* base : {&places.dataHome, &places.cacheHome, &places.configHome}) {
        add(*base, name);
        add(*base, lowered);
    }
    return out;
}

namespace {

struct ExistingPlace {
    std::string path;
    engine::ItemIdentity identity;  // the place itself (a link's own)
};

// The existing places among paths, each file or folder once (two spellings
// of one folder, as on a case-folding volume, are one place).
std::vector<ExistingPlace> existingOnce(const std::vector<std::string>& paths) {
    // Places are keyed by device and inode from lstat, so the first spelling wins and a link
    // counts as itself.
    std::vector<ExistingPlace> out;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& path : paths) {
        struct stat st;
        if (!exists(path, &st)) continue;
        if (!seen.insert({st.st_dev, st.st_ino}).second) continue;
        out.push_back({path, engine::identityAt(path)});
    }
    return out;
}

}  // namespace

std::int64_t dataFootprint(const std::optional<std::string>& bundleID, const std::string& name,
                           const AppsPlaces& places, const engine::CancelFlag* stop) {
    // Only places that exist are summed, each once, so a spelling that reaches an already counted
    // place adds nothing.
    std::int64_t total = 0;
    for (const ExistingPlace& place : existingOnce(dataLocations(bundleID, name, places))) {
        total += engine::sizeOfItem(place.path, stop);
    }
    return total;
}

std::int64_t allocatedSize(const std::string& path) {
    // A local flag that nobody raises lets the measurement run to the end. A missing path gives 0.
    engine::CancelFlag never;
    return measure({path}, never).front();
}

std::vector<AppLeftover> findLeftovers(const InstalledApp& app, const AppsPlaces& places, engine::CancelFlag* stop) {
    // The desktop entry joins the candidates unless it is protected. It skips the component checks
    // that data locations go through.
    std::vector<std::string> candidates = dataLocations(app.bundleID, app.name, places);
    if (!app.desktopEntry.empty() && !isProtectedLocation(app.desktopEntry, places)) {
        candidates.push_back(app.desktopEntry);
    }
    const std::vector<ExistingPlace> found = existingOnce(candidates);
    std::vector<std::string> paths;
    for (const ExistingPlace& place : found) paths.push_back(place.path);
    engine::CancelFlag never;
    // When no stop is given, a local flag that nobody raises lets measuring finish.
    const std::vector<std::int64_t> sizes = measure(paths, stop ? *stop : never);
    std::vector<AppLeftover> out;
    out.reserve(paths.size());
    // paths, sizes and found share one index, so each size and identity pairs with its path.
    // sharedWith starts empty.
    for (std::size_t i = 0; i < paths.size(); ++i) out.push_back({paths[i], sizes[i], {}, found[i].identity});
    return out;
}

void markSharedLeftovers(std::vector<AppLeftover>& leftovers, const InstalledApp& app,
                         const std::vector<InstalledApp>& apps, const AppsPlaces& places) {
    // Each claim pairs a candidate path or desktop entry of some other listed app with the app
    // that claims it.
    struct Claim {
        std::string path;
        const InstalledApp* by;
    };
    std::vector<Claim> claims;
    for (const InstalledApp& other : apps) {
        // The app itself is skipped by path, so its own candidates never mark its leftovers as
        // shared.
        if (other.path == app.path) continue;
        for (std::string& path : dataLocations(other.bundleID, other.name, places)) claims.push_back({path, &other});
        if (!other.desktopEntry.empty()) claims.push_back({normal(other.desktopEntry), &other});
    }
    for (AppLeftover& leftover : leftovers) {
        // present guards the identity test: a leftover that no longer exists is matched by text
        // only.
        const std::string path = normal(leftover.path);
        struct stat mine;
        const bool present = exists(path, &mine);
        for (const Claim& claim : claims) {
            struct stat theirs;
            // The same path, or the same place by another spelling (a
            // case-folding volume, a link in a base folder).
            const bool same = claim.path == path || (present && exists(claim.path, &theirs) &&
                                                     theirs.st_dev == mine.st_dev && theirs.st_ino == mine.st_ino);
            if (!same) continue;
            // The first claim in apps order wins. sharedWith takes the last component of that
            // app's path, for example "Tool.AppImage".
            leftover.sharedWith = std::string(engine::lastComponent(claim.by->path));
            break;
        }
    }
}

std::vector<InstalledApp> collectApplications(const engine::FSNode* folder, const AppsPlaces& places) {
    std::vector<InstalledApp> apps;
    // A null folder means the survey produced nothing for Applications.
    if (folder == nullptr) return apps;
    const auto listing = engine::readDirectory(places.applications);
    if (!listing) return apps;
    const std::vector<OuterEntry> outer = readOuterEntries(places);

    for (const auto& entry : *listing) {
        if (entry.name.front() == '.') continue;
        InstalledApp app;
        app.path = joined(places.applications, entry.name);
        app.name = appNameFromFileName(entry.name);
        app.identity = engine::identityAt(app.path);
        std::string innerEntry;
        // An AppImage file is sized from the listing's allocated bytes. Any other regular file,
        // link or device is skipped.
        if (entry.objType == engine::kObjTypeRegular && hasAppImageSuffix(entry.name)) {
            app.size = static_cast<std::int64_t>(entry.allocSize);
        } else if (entry.isDirectory()) {
            // A folder is listed only if the survey tree has it as a child, and its size comes
            // from that node.
            const auto node = std::find_if(folder->children.begin(), folder->children.end(),
                                           [&](const auto& child) { return child->name == entry.name; });
            if (node == folder->children.end()) continue;  // another volume: not measured, not listed
            const FolderFacts facts = readAppFolder(app.path);
            if (!facts.isApp) continue;
            app.size = (*node)->size;
            innerEntry = facts.innerEntry;
        } else {
            continue;
        }

        // The outer entry's path is recorded even when an inner entry supplies the identifier and
        // the icon.
        const OuterEntry* outerEntry = entryNaming(outer, app.path);
        if (outerEntry) app.desktopEntry = outerEntry->path;
        // An inner entry decides the identifier and the icon. Only a folder without one, or an
        // AppImage file, falls back on the outer entry's file name and icon.
        if (!innerEntry.empty()) {
            app.bundleID = identifierFromEntry(innerEntry);
            if (const auto facts = readEntryFacts(innerEntry)) app.icon = facts->icon;
        } else if (outerEntry) {
            app.bundleID = identifierFromEntry(outerEntry->path);
            app.icon = outerEntry->icon;
        }
        apps.push_back(std::move(app));
    }
    return apps;
}

std::vector<InstalledApp> scanApplications(const AppsPlaces& places, engine::CancelFlag& cancel) {
    const auto root = survey({places.applications}, cancel, 0);
    // A cancelled or empty survey gives no apps at all rather than a partial list.
    if (!root || cancel.isRaised()) return {};
    // The root's only child is Applications itself; without one, collectApplications returns
    // nothing.
    const engine::FSNode* folder = root->children.empty() ? nullptr : root->children.front().get();
    std::vector<InstalledApp> apps = collectApplications(folder, places);
    // Largest first; stable_sort keeps listing order among equal sizes.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const InstalledApp& a, const InstalledApp& b) { return a.size > b.size; });
    return apps;
}

}  // namespace tolm::model
