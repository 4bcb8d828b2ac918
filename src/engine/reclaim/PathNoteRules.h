#pragma once
// The path-note rules, tried in order; the first that holds gives the note.
// Name tests are exact and case-sensitive; "lowered" tests look for a text in
// the lower-cased path; home tests compare the path with the home folder plus
// a suffix; extension tests use the lower-cased extension of the last
// component, which the disk-image test looks up in the one list of disk-image
// extensions (FileTypeTable.h). A title of "" means "the item's own name".
//
// The application-data rule looks for "/.config/": where applications keep
// their support files on this system. Caches live in "~/.cache/" and sandboxed
// (Flatpak) applications keep their data in "~/.var/app/".

#include <array>
#include <string_view>

#include "engine/reclaim/ReclaimSafety.h"

namespace tolm::engine::pathnotes {

enum class Test { name, lowered, extension, diskImageExtension, homeFolder, anything };

struct Rule {
    Test test;
    std::array<std::string_view, 9> values;  // names, texts, extensions or suffixes; "" = unused
    std::string_view title;                  // "" = the item's name
    ReclaimSafety safety;
    bool regeneratesTag;
    std::string_view text;
};

using S = ReclaimSafety;

inline constexpr std::array<Rule, 19> kRules = {{
    {Test::name,
     {"node_modules"},
     "node_modules",
     S::regenerates,
     true,
     "Installed JavaScript packages for a project. Safe to delete \u2014 reinstall with npm/pnpm/yarn install "
     "when you next work on it."},
    {Test::name,
     {"DerivedData"},
     "Xcode DerivedData",
     S::safe,
     true,
     "Xcode's build intermediates and indexes. Safe to delete; Xcode rebuilds them on the next build (the "
     "first build will be slower)."},
    {Test::name,
     {".next", ".turbo", ".vercel"},
     "",
     S::regenerates,
     true,
     "Build cache for a Next.js / Turbo / Vercel project. Regenerated on your next dev or build run."},
    {Test::name,
     {".gradle", ".expo", ".expo-shared"},
     "",
     S::regenerates,
     true,
     "Build cache for a Gradle / Expo project. Re-downloaded or rebuilt automatically next time."},
    {Test::name,
     {"__pycache__"},
     "Python __pycache__",
     S::safe,
     true,
     "Compiled Python bytecode. Regenerated automatically when you run the code."},
    {Test::name,
     {".venv", "venv"},
     "Python virtual environment",
     S::review,
     true,
     "An isolated set of Python packages for a project. Recreate with python -m venv if you delete it."},
    {Test::name,
     {"target"},
     "Rust target",
     S::regenerates,
     true,
     "Compiled Rust build output. Rebuilds with cargo build; the first rebuild will be slower."},
    {Test::name,
     {".git"},
     "Git repository",
     S::review,
     false,
     "The full history of a Git project. Deleting it loses your version history \u2014 keep unless you know "
     "you don't need it."},
    {Test::lowered,
     {"/library/caches/", "/.cache/"},
     "App cache",
     S::safe,
     true,
     "Temporary files an app keeps to load faster. Safe to clear \u2014 the app rebuilds what it needs."},
    {Test::lowered,
     {"/mobilesync/backup"},
     "iOS device backup",
     S::review,
     false,
     "A local backup of an iPhone or iPad. Only delete if you have another backup (iCloud or elsewhere)."},
    {Test::lowered,
     {"/library/developer/coresimulator"},
     "iOS Simulators",
     S::safe,
     true,
     "Simulator runtimes and device data for Xcode. Unavailable ones are safe to remove via xcrun simctl "
     "delete unavailable."},
    {Test::lowered,
     {"/library/containers/", "/.var/app/"},
     "Sandboxed app data",
     S::review,
     false,
     "A sandboxed app's private data (often including its caches and saved state). Some is regenerated; "
     "some is real user data \u2014 review before deleting."},
    {Test::lowered,
     {"/.config/"},
     "App support files",
     S::review,
     false,
     "Data an app stores to work \u2014 settings, databases, downloaded assets. May include real user data; "
     "review before deleting."},
    {Test::lowered,
     {"/library/mobile documents", "clouddocs"},
     "iCloud Drive",
     S::review,
     true,
     "Files synced with iCloud Drive. Removing local copies frees space; they stay in the cloud and "
     "re-download on demand."},
    {Test::lowered, {"/library/logs"}, "Logs", S::safe, true, "Diagnostic logs. Safe to clear."},
    {Test::diskImageExtension,
     {},
     "Disk image / VM",
     S::review,
     false,
     "A disk image or virtual-machine disk. Often very large; safe to delete if you no longer need its "
     "contents."},
    {Test::extension,
     {"zip", "tar", "gz", "tgz", "7z", "rar", "pkg", "xip"},
     "Archive",
     S::review,
     false,
     "A compressed archive or installer. Usually safe to delete once you've extracted or installed what you "
     "needed."},
    {Test::homeFolder, {}, "", S::review, false, ""},  // texts per folder below
    {Test::anything,
     {},
     "",
     S::review,
     false,
     "Tolm doesn't have a specific note for this location. Check what's inside before deleting, and prefer "
     "moving to Trash."},
}};

struct HomeFolder {
    std::string_view suffix;
    std::string_view text;
};

// The home folders with a note of their own, tested in this order.
inline constexpr std::array<HomeFolder, 6> kHomeFolders = {{
    {"/Downloads", "Files you've downloaded. Often safe to clean out, but check for anything you want to keep."},
    {"/Desktop", "Files on your Desktop \u2014 including screenshots, which pile up."},
    {"/Movies", "Your videos. Large files live here; review before deleting."},
    {"/Music", "Your music and audio."},
    {"/Pictures", "Your photos and the Photos library."},
    {"/Documents", "Your documents."},
}};

// Title of the last rule when the item has no name.
inline constexpr std::string_view kNamelessTitle = "This item";

}  // namespace tolm::engine::pathnotes
