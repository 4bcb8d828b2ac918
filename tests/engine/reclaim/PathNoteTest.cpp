/*
 * Checks that explain turns a path into a note with a title, a safety level, a regenerates tag and
 * a text. The first test walks the rule table in order, one or more paths per rule, and ends with
 * a path no rule matches. Other tests cover the six home folders and their fixed texts, the home
 * taken from HOME when none is passed, and edge cases of rule order, letter case, extensions and
 * trailing slashes. The last test pins the sizes of both tables.
 */
#include "engine/reclaim/PathNote.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/reclaim/PathNoteRules.h"

using namespace tolm::engine;

namespace {

// A fixed home, so home-relative rules are tested without the environment. The same folders under
// another home, such as /home/bob, must not match.
constexpr std::string_view kHome = "/home/ada";

// One expected note per path. textStart is only the start of the text, so a rule's text can grow
// without breaking its case.
struct Case {
    std::string path;
    std::string title;
    ReclaimSafety safety;
    bool tag;
    std::string textStart;  // the note's text begins with this
};

}  // namespace

// Cases follow the table's order. Rules that match several names, places or extensions get one
// path each, for example .next, .turbo and .vercel for one text. The last path matches nothing and
// is titled by its final name.
TEST(PathNote, EveryRuleInOrder) {
    const std::string h(kHome);
    const Case cases[] = {
        {"/p/web/node_modules", "node_modules", ReclaimSafety::regenerates, true, "Installed JavaScript packages"},
        {h + "/Library/Developer/Xcode/DerivedData", "Xcode DerivedData", ReclaimSafety::safe, true, "Xcode's build"},
        {"/p/app/.next", ".next", ReclaimSafety::regenerates, true, "Build cache for a Next.js"},
        {"/p/app/.turbo", ".turbo", ReclaimSafety::regenerates, true, "Build cache for a Next.js"},
        {"/p/app/.vercel", ".vercel", ReclaimSafety::regenerates, true, "Build cache for a Next.js"},
        {"/p/app/.gradle", ".gradle", ReclaimSafety::regenerates, true, "Build cache for a Gradle"},
        {"/p/app/.expo", ".expo", ReclaimSafety::regenerates, true, "Build cache for a Gradle"},
        {"/p/app/.expo-shared", ".expo-shared", ReclaimSafety::regenerates, true, "Build cache for a Gradle"},
        {"/p/py/__pycache__", "Python __pycache__", ReclaimSafety::safe, true, "Compiled Python bytecode."},
        {"/p/py/.venv", "Python virtual environment", ReclaimSafety::review, true, "An isolated set"},
        {"/p/py/venv", "Python virtual environment", ReclaimSafety::review, true, "An isolated set"},
        {"/anywhere/target", "Rust target", ReclaimSafety::regenerates, true, "Compiled Rust build output."},
        {"/p/repo/.git", "Git repository", ReclaimSafety::review, false, "The full history of a Git project."},
        {h + "/Library/Caches/com.app", "App cache", ReclaimSafety::safe, true, "Temporary files an app keeps"},
        {h + "/.cache/thumbnails", "App cache", ReclaimSafety::safe, true, "Temporary files an app keeps"},
        {h + "/Library/Application Support/MobileSync/Backup/x", "iOS device backup", ReclaimSafety::review, false,
         "A local backup of an iPhone"},
        {h + "/Library/Developer/CoreSimulator/Devices", "iOS Simulators", ReclaimSafety::safe, true,
         "Simulator runtimes"},
        {h + "/Library/Containers/com.x/Data", "Sandboxed app data", ReclaimSafety::review, false,
         "A sandboxed app's private data"},
        {h + "/.var/app/org.gimp.GIMP", "Sandboxed app data", ReclaimSafety::review, false,
         "A sandboxed app's private data"},
        {h + "/.config/Code/User", "App support files", ReclaimSafety::review, false, "Data an app stores to work"},
        {h + "/Library/Mobile Documents/x", "iCloud Drive", ReclaimSafety::review, true, "Files synced with iCloud"},
        {"/x/com~apple~CloudDocs/y", "iCloud Drive", ReclaimSafety::review, true, "Files synced with iCloud"},
        {h + "/Library/Logs/DiagnosticReports", "Logs", ReclaimSafety::safe, true, "Diagnostic logs. Safe to clear."},
        {"/d/big.qcow2", "Disk image / VM", ReclaimSafety::review, false, "A disk image or virtual-machine disk."},
        {"/d/disk.raw", "Disk image / VM", ReclaimSafety::review, false, "A disk image or virtual-machine disk."},
        {"/d/Old.CDR", "Disk image / VM", ReclaimSafety::review, false, "A disk image or virtual-machine disk."},
        {"/d/backup.tgz", "Archive", ReclaimSafety::review, false, "A compressed archive or installer."},
        {"/d/x.xip", "Archive", ReclaimSafety::review, false, "A compressed archive or installer."},
        {h + "/Downloads", "Downloads", ReclaimSafety::review, false, "Files you've downloaded."},
        {"/srv/data/thing", "thing", ReclaimSafety::review, false, "Tolm doesn't have a specific note"},
    };
    for (const Case& c : cases) {
        const PathNote note = explain(c.path, kHome);
        EXPECT_EQ(note.title, c.title) << c.path;
        EXPECT_EQ(note.safety, c.safety) << c.path;
        EXPECT_EQ(note.regeneratesTag, c.tag) << c.path;
        // rfind(prefix, 0) can only match at position 0, so it returns 0 exactly when the text
        // begins with the prefix, and npos otherwise.
        EXPECT_EQ(note.text.rfind(c.textStart, 0), 0u) << c.path << ": " << note.text;
    }
}

TEST(PathNote, SixHomeFoldersWithTheirOwnTexts) {
    const std::string h(kHome);
    // Each pair is a suffix added to the home and the full text expected for it, compared whole
    // rather than by prefix.
    const std::pair<std::string, std::string> cases[] = {
        {"/Downloads", "Files you've downloaded. Often safe to clean out, but check for anything you want to keep."},
        {"/Desktop", "Files on your Desktop \u2014 including screenshots, which pile up."},
        {"/Movies", "Your videos. Large files live here; review before deleting."},
        {"/Music", "Your music and audio."},
        {"/Pictures", "Your photos and the Photos library."},
        {"/Documents", "Your documents."},
    };
    for (const auto& [suffix, text] : cases) {
        const PathNote note = explain(h + suffix, kHome);
        // The title is the suffix without its slash: "/Movies" gives "Movies".
        EXPECT_EQ(note.title, suffix.substr(1));
        EXPECT_EQ(note.text, text);
        EXPECT_EQ(note.safety, ReclaimSafety::review);
        EXPECT_FALSE(note.regeneratesTag);
    }
    // Only the folder itself: a sub-folder, another user's folder or a
    // different capitalisation gets the default note.
    for (const std::string& path : {h + "/Downloads/old", std::string("/home/bob/Downloads"), h + "/downloads"})
        EXPECT_EQ(explain(path, kHome).text.rfind("Tolm doesn't have", 0), 0u) << path;
}

// Called without a home, explain takes it from HOME. The path is built from the same variable, so
// the test does not depend on whose machine runs it.
TEST(PathNote, HomeComesFromTheEnvironment) {
    const std::string home = std::getenv("HOME");
    EXPECT_EQ(explain(home + "/Pictures").title, "Pictures");
    EXPECT_EQ(explain(home + "/Pictures").text, "Your photos and the Photos library.");
}

TEST(PathNote, EdgeCases) {
    const std::string h(kHome);
    // Name rules come first, path rules before extension rules.
    EXPECT_EQ(explain(h + "/Library/Caches/x/.git", kHome).title, "Git repository");
    // The path rule for Library/Caches wins over the .dmg extension rule, so the item is an app
    // cache, not a disk image.
    EXPECT_EQ(explain(h + "/Library/Caches/disk.dmg", kHome).title, "App cache");
    // Path tests ignore case, name tests do not.
    EXPECT_EQ(explain(h + "/LIBRARY/caches/Thing", kHome).title, "App cache");
    // Name rules compare exactly. "Node_modules" and "TARGET" fall through to the default note,
    // titled by the name as written.
    EXPECT_EQ(explain("/p/Node_modules", kHome).title, "Node_modules");
    EXPECT_EQ(explain("/p/TARGET", kHome).title, "TARGET");
    // Extensions compare in lower case; a leading dot is no extension.
    EXPECT_EQ(explain("/d/INSTALL.DMG", kHome).title, "Disk image / VM");
    // A name that is only ".zip" has no extension, so the archive rule does not apply.
    const PathNote dotZip = explain("/d/.zip", kHome);
    EXPECT_EQ(dotZip.title, ".zip");
    EXPECT_EQ(dotZip.text.rfind("Tolm doesn't have", 0), 0u);
    // Trailing slashes are ignored; "/" is its own name; "" is "This item".
    EXPECT_EQ(explain("/p/web/node_modules/", kHome).title, "node_modules");
    // With no name left to take, the root keeps "/" as its title; the empty path is titled "This
    // item" and gets the full default text.
    EXPECT_EQ(explain("/", kHome).title, "/");
    EXPECT_EQ(explain("", kHome).title, "This item");
    EXPECT_EQ(explain("", kHome).text,
              "Tolm doesn't have a specific note for this location. Check what's inside before deleting, and "
              "prefer moving to Trash.");
}

// A rule or home folder added or removed fails here until the count changes, a reminder to give it
// a case above.
TEST(PathNote, RuleTableHasNineteenRules) {
    EXPECT_EQ(pathnotes::kRules.size(), 19u);
    EXPECT_EQ(pathnotes::kHomeFolders.size(), 6u);
}
