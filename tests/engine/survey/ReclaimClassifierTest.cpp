/*
 * Checks how ReclaimClassifier turns a survey tree into reclaimable items. Each test builds an
 * in-memory FSNode tree with the Tree helper (no disk, except the Rust case), runs
 * collectReclaimables over it with a home path, and compares the items it returns. The checks
 * cover path, id, category, removal method, size, safety and date, plus the category recorded on
 * the matched node. Other tests cover matches inside matches, case, scan roots, the Gradle home,
 * walk order, folders met twice by file identity, and very deep trees.
 */
#include "engine/survey/ReclaimClassifier.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/reclaim/ReclaimClassifierRules.h"
#include "support/ReclaimFixtures.h"

using namespace tolm::engine;
using namespace tolm::test;

namespace {

// Only a string handed to the classifier as the home folder; nothing exists on disk at this path.
constexpr std::string_view kHome = "/home/ada";

// A survey-shaped tree: a nameless root, scan roots named by their full path,
// folders below them. Every node gets its own modification time, so a test
// can tell an item's own date from its parent's.
class Tree {
public:
    // Nameless top node; scan roots hang directly below it, as in a real survey tree.
    std::shared_ptr<FSNode> root = std::make_shared<FSNode>();

    // Registers the node under the exact path string given, so at() finds scan roots by that same
    // string.
    std::shared_ptr<FSNode> scanRoot(const std::string& path) {
        auto node = FSNode::addChild(root, path, nextTime());
        m_byPath[path] = node;
        return node;
    }

    // Adds the folders of relative (a/b/c) below base, reusing existing ones.
    std::shared_ptr<FSNode> add(const std::shared_ptr<FSNode>& base, const std::string& relative) {
        // Walks relative one component at a time from base; a component already present as a child
        // is reused rather than duplicated. This lets tests add overlapping paths to one tree.
        std::shared_ptr<FSNode> node = base;
        size_t start = 0;
        while (start < relative.size()) {
            size_t end = relative.find('/', start);
            if (end == std::string::npos) end = relative.size();
            const std::string name = relative.substr(start, end - start);
            std::shared_ptr<FSNode> next;
            for (const auto& child : node->children)
                if (child->name == name) next = child;
            if (!next) {
                next = FSNode::addChild(node, name, nextTime());
                // Gives every new folder a different size, so comparing item.size with node->size
                // shows whose size the item took. For example, the first folder under a lone scan
                // root sees one map entry and gets 1001.
                next->size = 1000 + static_cast<std::int64_t>(m_byPath.size());
                // Registered under its full path, built from the scan root's name, so tests can
                // look up intermediate folders such as "/work/p/web".
                m_byPath[next->path()] = next;
            }
            // Moves past the slash; after the last component start goes beyond the string's size
            // and the loop ends.
            node = next;
            start = end + 1;
        }
        return node;
    }

    // std::map::at throws for an unknown path, so a mistyped lookup fails the test rather than
    // yielding null.
    std::shared_ptr<FSNode> at(const std::string& path) { return m_byPath.at(path); }

    // Builds a fresh vector on every call, so calling collect twice on one tree reports everything
    // found each time.
    std::vector<Reclaimable> collect(std::string_view home = kHome) {
        std::vector<Reclaimable> items;
        ReclaimClassifier::collectReclaimables(*root, home, items);
        return items;
    }

private:
    // Every node created gets a later time, 1000 seconds apart: the first is 1'600'001'000
    // seconds. A child's date therefore never equals its parent's.
    TimePoint nextTime() { return timePointFrom(1'600'000'000 + 1000 * ++m_clock); }
    int m_clock = 0;
    std::map<std::string, std::shared_ptr<FSNode>> m_byPath;
};

// Keeps the classifier's order, so comparisons against these vectors also check walk order.
std::vector<std::string> paths(const std::vector<Reclaimable>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.path);
    return out;
}

// One expected classification: where the folder sits, its category, the label of its removal
// method, and whose date it carries.
struct RuleCase {
    int rule;
    std::string scanRoot;
    std::string relative;  // below the scan root; "" = the scan root itself
    std::string category;
    std::string label;
    // True when the item must carry its parent folder's modification time rather than its own.
    bool parentDate;
};

}  // namespace

// One row per classifier rule (and per alternative name or path of a rule).
TEST(ReclaimClassifier, EveryRuleMatchesItsFolder) {
    const std::string h(kHome);
    const RuleCase cases[] = {
        {1, h, "Library/Developer/Xcode/DerivedData", "derived_data", "Trash", false},
        {2, h, "Library/Developer/Xcode/iOS DeviceSupport", "ios_device_support", "Trash", false},
        {3, h, "Library/Developer/CoreSimulator/Devices", "core_simulator", "/usr/bin/xcrun simctl delete unavailable",
         false},
        {4, h, "Library/Android/sdk/system-images", "android_system_images", "Trash", false},
        {4, h, "Android/Sdk/system-images", "android_system_images", "Trash", false},
        // The tools are pointed at the listed folder, whatever ~/.npmrc says.
        {5, h, "Library/pnpm", "pnpm_store", "/usr/bin/env pnpm store prune --store-dir " + h + "/Library/pnpm", false},
        {5, h, ".local/share/pnpm/store", "pnpm_store",
         "/usr/bin/env pnpm store prune --store-dir " + h + "/.local/share/pnpm/store", false},
        {6, h, ".npm/_cacache", "npm_cache", "/usr/bin/env npm cache clean --force --cache " + h + "/.npm", false},
        {7, h, "Library/Caches/Yarn", "yarn_cache", "Trash", false},
        {7, h, ".cache/yarn", "yarn_cache", "Trash", false},
        {8, h, "Library/Caches/CocoaPods", "cocoapods_cache", "Trash", false},
        {9, h + "/.gradle/caches", "", "gradle", "Trash", false},
        {10, h, "Library/Application Support/MobileSync/Backup", "ios_backups", "Trash", false},
        {11, h, "Library/Developer/Xcode/Archives", "xcode_archives", "Trash", false},
        {12, h, "Library/Containers/com.apple.mail/Data/Library/Mail Downloads", "mail_downloads", "Trash", false},
        {13, h, "Library/Caches/com.apple.Music", "music_cache", "Trash", false},
        {13, h, "Library/Caches/com.apple.podcasts", "music_cache", "Trash", false},
        {14, h, "Library/Caches/com.apple.Photos", "photos_cache", "Trash", false},
        {15, "/work/p", "web/node_modules", "node_modules", "Trash", true},
        {16, "/work/p", "app/.expo", "expo", "Trash", true},
        {16, "/work/p", "app/.expo-shared", "expo", "Trash", true},
        {17, "/work/p", "android/.gradle", "gradle", "Trash", true},
        {18, "/work/p", "site/.next", "next_turbo", "Trash", true},
        {18, "/work/p", "site/.turbo", "next_turbo", "Trash", true},
        {18, "/work/p", "site/.vercel", "next_turbo", "Trash", true},
        {19, "/work/p", "py/__pycache__", "python_pycache", "Trash", false},
        {20, "/work/p", "py/.venv", "python_venv", "Trash", true},
        {20, "/work/p", "py/venv", "python_venv", "Trash", true},
        // Rule 21 needs a Cargo.toml on disk: see RustTargetNeedsItsManifest.
        {22, h, ".config/Code/User/workspaceStorage", "electron_workspace", "Trash", false},
        {23, h, ".config/Code/Cache", "electron_cache", "Trash", false},
        {23, h, ".config/Cursor/Code Cache", "electron_cache", "Trash", false},
        {23, h, ".config/Claude/GPUCache", "electron_cache", "Trash", false},
        {24, h, ".config/Code/Service Worker/CacheStorage", "electron_cache", "Trash", false},
        {25, "/work/p", "site/.tolm-removing-41-0-7-node_modules", "cut_short_removal", "Trash", false},
        {25, h, ".npm/.tolm-removing-41-1-7-_cacache", "cut_short_removal", "Trash", false},
    };
    // A new tree per case, so the one folder built is the only thing that can match.
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + ": " + c.relative);
        Tree tree;
        const auto scanRoot = tree.scanRoot(c.scanRoot);
        // An empty relative path makes the scan root itself the candidate, as with the Gradle
        // caches row.
        const auto node = c.relative.empty() ? scanRoot : tree.add(scanRoot, c.relative);
        const auto items = tree.collect();
        // Asserted rather than expected, since items[0] is read below.
        ASSERT_EQ(items.size(), 1u);
        const Reclaimable& item = items[0];
        EXPECT_EQ(item.path, node->path());
        EXPECT_EQ(item.id, item.path);
        EXPECT_EQ(item.categoryID, c.category);
        EXPECT_EQ(item.method.label(), c.label);
        EXPECT_EQ(item.size, node->size);
        ASSERT_NE(findCategory(c.category), nullptr);
        EXPECT_EQ(item.safety, findCategory(c.category)->safety);
        // For project folders (parentDate rows) the date comes from the folder holding them. For
        // the others it is the folder's own date.
        EXPECT_EQ(item.lastModified, c.parentDate ? node->parent.lock()->lastModified : node->lastModified);
        // Classification is also recorded on the node itself, not only in the returned item.
        ASSERT_NE(node->reclaimCategory, nullptr);
        EXPECT_EQ(node->reclaimCategory->id, c.category);
    }
}

TEST(ReclaimClassifier, RustTargetNeedsItsManifest) {
    // The Cargo.toml check reads the real file system, so this case needs actual folders. The
    // Tree's paths mirror them under the scratch directory.
    Scratch dir;
    writeFile(dir / "rust/Cargo.toml", "[package]\n");
    makeFolders(dir / "rust/target");
    makeFolders(dir / "plain/target");
    Tree tree;
    const auto scanRoot = tree.scanRoot(dir.path());
    const auto rustTarget = tree.add(scanRoot, "rust/target");
    // Lies below a folder that already matched, so no item comes from it.
    tree.add(scanRoot, "rust/target/debug/node_modules");  // inside a match: never visited
    tree.add(scanRoot, "plain/target/node_modules");       // no manifest: children still classified
    // Upper-case TARGET is not the rule's name, so it gives nothing.
    tree.add(scanRoot, "plain/TARGET");
    const auto items = tree.collect(dir.path());
    // Rust's folders were added first, so pre-order lists its target first.
    ASSERT_EQ(paths(items), (std::vector<std::string>{dir / "rust/target", dir / "plain/target/node_modules"}));
    EXPECT_EQ(items[0].categoryID, "rust_target");
    EXPECT_EQ(items[0].method.label(), "Trash");  // moved like any folder: no tool of the project runs
    EXPECT_EQ(items[0].lastModified, rustTarget->parent.lock()->lastModified);
    // The plain target did not match, so its node has no category; that is why the walk went on to
    // its node_modules.
    EXPECT_EQ(tree.at(dir / "plain/target")->reclaimCategory, nullptr);
}

TEST(ReclaimClassifier, NestedMatchGivesOnlyTheOuterFolder) {
    Tree tree;
    const auto scanRoot = tree.scanRoot("/work/p");
    const auto outer = tree.add(scanRoot, "web/node_modules");
    tree.add(outer, "lib/node_modules");
    tree.add(outer, "lib/__pycache__");
    const auto items = tree.collect();
    ASSERT_EQ(paths(items), std::vector<std::string>{"/work/p/web/node_modules"});
    EXPECT_EQ(items[0].lastModified, tree.at("/work/p/web")->lastModified);
    // The inner folder is never visited, so not even its node is marked.
    EXPECT_EQ(tree.at("/work/p/web/node_modules/lib/node_modules")->reclaimCategory, nullptr);
}

// Every folder here differs from a rule's name or path only in letter case.
TEST(ReclaimClassifier, NamesAndPathsAreCaseSensitive) {
    const std::string h(kHome);
    Tree tree;
    const auto home = tree.scanRoot(h);
    tree.add(home, "code/Node_Modules");
    tree.add(home, "code/NODE_MODULES");
    tree.add(home, "code/Target");
    tree.add(home, "code/Venv");
    tree.add(home, "library/caches/yarn");
    tree.add(home, ".config/Code/cache");
    EXPECT_TRUE(tree.collect().empty());
}

TEST(ReclaimClassifier, AppDataRulesNeedTheApplicationDataFolder) {
    const std::string h(kHome);
    Tree tree;
    const auto home = tree.scanRoot(h);
    // Each path misses one part of an application-data rule: the .config folder under home, the
    // User folder, the right parent, the exact name, or the platform's folder.
    tree.add(home, "Library/Caches/Cache");                    // no application-data folder
    tree.add(home, "projects/.config/Code/Cache");             // someone else's .config
    tree.add(home, ".config/Code/workspaceStorage");           // no /User/
    tree.add(home, ".config/Code/Other Worker/CacheStorage");  // wrong parent
    tree.add(home, ".config/Code/User/globalStorage");         // not a rule name
    tree.add(home, "Library/Application Support/Code/Cache");  // the other platform's folder
    EXPECT_TRUE(tree.collect().empty());

    // Tree order: User was listed before Cache.
    tree.add(home, ".config/Code/Cache");
    // Reuses the existing .config/Code/User folder, created before Cache was added. The pre-order
    // walk therefore meets workspaceStorage first.
    tree.add(home, ".config/Code/User/workspaceStorage");
    EXPECT_EQ(paths(tree.collect()),
              (std::vector<std::string>{h + "/.config/Code/User/workspaceStorage", h + "/.config/Code/Cache"}));
}

// A scan root whose full path equals a path rule is itself an item. A scan root named node_modules
// is not treated as a name match, so the walk descends into it.
TEST(ReclaimClassifier, ScanRootsMatchPathRulesButNeverNameRules) {
    const std::string h(kHome);
    Tree tree;
    tree.scanRoot(h + "/Library/Caches/Yarn");
    const auto modules = tree.scanRoot("/work/p/node_modules");
    tree.add(modules, "pkg/node_modules");
    const auto items = tree.collect();
    EXPECT_EQ(paths(items),
              (std::vector<std::string>{h + "/Library/Caches/Yarn", "/work/p/node_modules/pkg/node_modules"}));
    EXPECT_EQ(items[0].categoryID, "yarn_cache");
}

// ~/.gradle also holds gradle.properties and init scripts: only its caches
// folder is an item, dated by itself. A project's .gradle stays one item.
TEST(ReclaimClassifier, TheGradleHomeGivesOnlyItsCaches) {
    // Each case names the single expected item and the node whose date that item must carry.
    const std::string h(kHome);
    struct Case {
        const char* name;
        std::string scanRoot;
        std::string relative;  // below the scan root
        std::string item;      // the one item's path
        std::string datedBy;   // the node whose date the item carries
    };
    const Case cases[] = {
        {"home scanned", h, ".gradle/caches", h + "/.gradle/caches", h + "/.gradle/caches"},
        {"~/.gradle scanned", h + "/.gradle", "caches", h + "/.gradle/caches", h + "/.gradle/caches"},
        {"a project in home", h, "app/.gradle/8.5", h + "/app/.gradle", h + "/app"},
        {"a project elsewhere", "/work/p", "android/.gradle/caches", "/work/p/android/.gradle", "/work/p/android"},
        {"another user's home", "/home/bob", ".gradle/caches", "/home/bob/.gradle", "/home/bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        const auto root = tree.scanRoot(c.scanRoot);
        tree.add(root, c.relative);
        // Adds non-cache content to the home .gradle, which must produce no item. In the "a
        // project in home" case this is a .gradle with no caches folder at all.
        if (c.scanRoot == h) {
            tree.add(root, ".gradle/wrapper/dists");
            tree.add(root, ".gradle/init.d");
        }
        const auto items = tree.collect();
        ASSERT_EQ(paths(items), std::vector<std::string>{c.item});
        EXPECT_EQ(items[0].categoryID, "gradle");
        // The home's caches folder is dated by itself; a project's .gradle, including one in a
        // home other than the one passed in, is dated by its parent.
        EXPECT_EQ(items[0].lastModified, tree.at(c.datedBy)->lastModified);
    }
}

TEST(ReclaimClassifier, EmptyTreeAndNamelessRoot) {
    Tree tree;
    EXPECT_TRUE(tree.collect().empty());
    // Even with an empty home argument, a tree with no scan roots yields nothing.
    EXPECT_TRUE(tree.collect("").empty());
    // The nameless top node never classifies.
    EXPECT_FALSE(ReclaimClassifier::classify(*tree.root, kHome).has_value());
}

// Expected order is depth-first, with roots and siblings in insertion order.
TEST(ReclaimClassifier, PreOrderAcrossRootsAndSiblings) {
    Tree tree;
    const auto a = tree.scanRoot("/a");
    tree.add(a, "x/node_modules");
    tree.add(a, "x/.next");
    tree.add(a, "y/z/__pycache__");
    const auto b = tree.scanRoot("/b");
    tree.add(b, ".venv");
    EXPECT_EQ(paths(tree.collect()),
              (std::vector<std::string>{"/a/x/node_modules", "/a/x/.next", "/a/y/z/__pycache__", "/b/.venv"}));
}

// The same folder met under two roots (a bind mount of one root inside
// another) is listed once, where the walk met it first.
TEST(ReclaimClassifier, AFolderMetTwiceIsListedOnce) {
    Tree tree;
    const auto home = tree.scanRoot("/home/ann");
    const auto cache = tree.add(home, "site/node_modules");
    // Only the node's FileID marks the two folders as one; their paths differ.
    cache->fileID = FileID{1, 42};
    const auto srv = tree.scanRoot("/srv");
    const auto bound = tree.add(srv, "backup/site/node_modules");
    bound->fileID = FileID{1, 42};
    // A different FileID, so this folder is listed although it has the same name.
    tree.add(srv, "other/node_modules")->fileID = FileID{1, 43};
    EXPECT_EQ(paths(tree.collect()),
              (std::vector<std::string>{"/home/ann/site/node_modules", "/srv/other/node_modules"}));
}

TEST(ReclaimClassifier, DeepTreeUsesNoRecursion) {
    Tree tree;
    auto node = tree.scanRoot("/deep");
    // Calls FSNode::addChild directly, so these nodes are not registered in the map and keep their
    // default size.
    for (int i = 0; i < 5000; ++i) node = FSNode::addChild(node, "d", timePointFrom(i));
    FSNode::addChild(node, "node_modules", timePointFrom(0));
    // A walk that recursed once per level would go 5000 frames deep here; the test only expects
    // the single match at the bottom.
    EXPECT_EQ(tree.collect().size(), 1u);
}

TEST(ReclaimClassifier, RuleTableHasTwentyFiveRulesWithKnownCategories) {
    // Every rule's category id must resolve through findCategory, or the item's safety lookup
    // could not work.
    EXPECT_EQ(classifier::kRules.size(), 25u);
    for (const auto& rule : classifier::kRules) EXPECT_NE(findCategory(rule.categoryID), nullptr) << rule.categoryID;
}

// A command is handed the listed place as one argument of its own, even when
// the path has spaces or starts like an option would.
TEST(ReclaimClassifier, ToolsAreHandedTheListedPlaceAsOneArgument) {
    // A home path containing a space checks that it stays a single argument.
    const std::string home = "/home/Ada Lovelace";
    Tree tree;
    const auto root = tree.scanRoot(home);
    tree.add(root, ".npm/_cacache");
    tree.add(root, ".local/share/pnpm/store");
    // The same home is passed, so the npm and pnpm rules under it match and build their commands
    // from it.
    const auto items = tree.collect(home);
    ASSERT_EQ(items.size(), 2u);
    // The tool and its arguments are kept apart. Each path is one element of args and is never
    // split on the space.
    EXPECT_EQ(items[0].method.tool, "/usr/bin/env");
    EXPECT_EQ(items[0].method.args,
              (std::vector<std::string>{"npm", "cache", "clean", "--force", "--cache", home + "/.npm"}));
    EXPECT_EQ(items[1].method.args,
              (std::vector<std::string>{"pnpm", "store", "prune", "--store-dir", home + "/.local/share/pnpm/store"}));
}
