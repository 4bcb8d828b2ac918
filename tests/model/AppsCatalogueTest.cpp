/*
 * Exercises the application catalogue against temporary home folders built by AppsFixture. The
 * scan lists AppImages and app folders in the user's applications folder, names them from their
 * file names, attaches desktop entries, identifiers and icons, and orders them by allocated size.
 * Separate checks cover the candidate data places derived from a name and identifier, their summed
 * footprint, the leftovers offered for removal, and marking leftovers that another listed
 * application also claims. Protection rules keep home, the XDG folders, the trash, scan roots and
 * the user's own folders from ever being offered. A last test makes sure the scan does not block
 * on FIFOs or device links named like desktop entries.
 */
#include "model/AppsCatalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/common/DirectoryReader.h"
#include "engine/common/XdgUserDirs.h"
#include "support/AppsFixture.h"
#include "support/EnvOverride.h"
#include "support/HostileFiles.h"

namespace tolm::model {
namespace {

using test::AppsFixture;

// Size on disk of the path itself, without following a link: POSIX st_blocks counts 512-byte
// units, so 8 blocks give 4096 bytes; -1 when lstat fails.
std::int64_t blocksOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

// A fresh, unraised flag each time, so the scan always runs to completion.
std::vector<InstalledApp> scan(const AppsFixture& home) {
    engine::CancelFlag cancel;
    return scanApplications(home.places(), cancel);
}

// The pointer aims into apps and is valid only while that vector lives unchanged; null when no
// entry has the name.
const InstalledApp* byName(const std::vector<InstalledApp>& apps, const std::string& name) {
    const auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.name == name; });
    return it == apps.end() ? nullptr : &*it;
}

// The cases pin the naming rule: the AppImage suffix matches in any letter case, and a version may
// start with v and carry a platform tail. A version needs a dot, so Foo-2 is kept. A space does
// not split off a tail. A name that would be nothing but a version, such as 1.2.3, is left whole.
TEST(AppsCatalogue, NameDropsTheAppImageSuffixAndATrailingVersion) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"Obsidian-1.5.3.AppImage", "Obsidian"},
        {"krita-5.2.2-x86_64.appimage", "krita"},
        {"FreeCAD_0.21.2-Linux-x86_64.AppImage", "FreeCAD"},
        {"Bitwarden-v2024.1.0.APPIMAGE", "Bitwarden"},
        {"Tool x86_64.AppImage", "Tool x86_64"},
        {"Editor", "Editor"},
        {"Editor-2.0", "Editor"},
        {"7zip-23.01", "7zip"},
        {"1.2.3", "1.2.3"},
        {"Foo-2", "Foo-2"},
    };
    // The file name is streamed with each failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(appNameFromFileName(c.file), c.name) << c.file;
}

// The two checks are independent: gtk-3.0 and mimeapps.list have the reverse-DNS shape yet are
// shared names, so a caller must pass both. The non-ASCII letter, a slash, a space, an empty label
// or a leading dot all fail the shape.
TEST(AppsCatalogue, IdentifiersOnlyInReverseDnsShapeAndNeverASharedName) {
    const struct {
        const char* text;
        bool reverseDns;
        bool shared;
    } cases[] = {
        {"org.example.Editor", true, false},
        {"md.obsidian.Obsidian", true, false},
        {"com.my-app_2.Tool", true, false},
        {"obsidian", false, false},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {".hidden.app", false, false},
        {"org.", false, false},
        {"org..example", false, false},
        {"org/example.App", false, false},
        {"org.example App", false, false},
        {"org.exämple.App", false, false},
        {"gtk-3.0", true, true},
        {"mimeapps.list", true, true},
        {"user-dirs.dirs", true, true},
        {"applications", false, true},
        {"Autostart", false, true},
        {"systemd", false, true},
        {"fonts", false, true},
        {"icons", false, true},
        {"mime", false, true},
        {"keyrings", false, true},
        {"Trash", false, true},
        {"dconf", false, true},
        {"pulse", false, true},
        {"flatpak", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isReverseDnsIdentifier(c.text), c.reverseDns) << c.text;
        EXPECT_EQ(isSharedName(c.text), c.shared) << c.text;
    }
}

// Only direct entries of the applications folder count. These are regular, non-hidden files ending
// in .AppImage in any case with some name before the suffix, or non-hidden folders holding an
// executable AppRun or a desktop entry. A nested AppImage, a plain folder and a non-executable
// AppRun are all passed over.
TEST(AppsCatalogue, ApplicationsAreDirectAppImagesAndAppFolders) {
    AppsFixture home;
    home.file("Applications/Upper.AppImage", 1000);
    home.file("Applications/lower.appimage", 1000);
    home.file("Applications/notes.txt", 1000);
    home.file("Applications/.Hidden.AppImage", 1000);
    home.file("Applications/.AppImage", 1000);
    home.dir("Applications/Disk.AppImage");  // a folder, and no app folder
    // A link named like an AppImage is not listed, although its target is one.
    home.symlink("Upper.AppImage", "Applications/Link.AppImage");
    home.executable("Applications/Runner/AppRun");
    home.file("Applications/Described/tool.desktop");
    home.file("Applications/NotExecutable/AppRun");
    home.dir("Applications/Plain/sub");
    home.file("Applications/Group/Nested.AppImage", 1000);
    home.executable("Applications/Group/Inner/AppRun");
    home.executable("Applications/.Secret/AppRun");
    // AppRun here is a relative link to an executable inside the folder, and the folder still
    // counts as an app folder.
    home.executable("Applications/LinkedRun/usr/bin/run");
    home.symlink("usr/bin/run", "Applications/LinkedRun/AppRun");

    std::vector<std::string> names;
    for (const InstalledApp& app : scan(home)) {
        names.push_back(app.name);
        // Each carries the identity of the file or folder as it was listed.
        EXPECT_EQ(app.identity, engine::identityAt(app.path)) << app.path;
        // Every app must also carry a recorded listing, not just a matching identity.
        EXPECT_TRUE(app.listed().recorded()) << app.path;
    }
    // Scan order follows size, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Described", "LinkedRun", "Runner", "Upper", "lower"}));
}

TEST(AppsCatalogue, SizesComeFromTheSurveyAndAppImageBlocksLargestFirst) {
    AppsFixture home;
    // fill() gives the Editor app folder and the Obsidian and krita AppImages, which the scan must
    // return largest first.
    home.fill();
    const auto apps = scan(home);
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, "Editor");
    EXPECT_EQ(apps[1].name, "Obsidian");
    EXPECT_EQ(apps[2].name, "krita");
    // A folder's size is the sum of the allocated sizes of its files, here three of them.
    EXPECT_EQ(apps[0].size, home.tree().allocated("home/Applications/Editor/AppRun") +
                                home.tree().allocated("home/Applications/Editor/org.example.Editor.desktop") +
                                home.tree().allocated("home/Applications/Editor/usr/bin/editor"));
    EXPECT_EQ(apps[1].size, home.tree().allocated("home/Applications/Obsidian-1.5.3.AppImage"));
    EXPECT_EQ(apps[1].path, home.home("Applications/Obsidian-1.5.3.AppImage"));
    // The scan itself never measures data places; dataTotal stays zero for every app.
    for (const auto& app : apps) EXPECT_EQ(app.dataTotal, 0);
}

// Three files of equal size: the size ordering must be stable, so ties keep readDirectory's order,
// which need not be alphabetical.
TEST(AppsCatalogue, EqualSizesKeepListingOrder) {
    AppsFixture home;
    for (const char* name : {"b.AppImage", "a.AppImage", "c.AppImage"}) {
        home.file(std::string("Applications/") + name, 4096);
    }
    const auto apps = scan(home);
    const auto listing = engine::readDirectory(home.places().applications);
    ASSERT_TRUE(listing);
    std::vector<std::string> listed;
    // Listed names go through the same naming function, so both vectors compare names rather than
    // file names.
    for (const auto& entry : *listing) listed.push_back(appNameFromFileName(entry.name));
    std::vector<std::string> scanned;
    for (const auto& app : apps) scanned.push_back(app.name);
    EXPECT_EQ(scanned, listed);
}

TEST(AppsCatalogue, IdentifierAndIconComeFromTheDesktopEntry) {
    AppsFixture home;
    home.fill();
    // An entry whose program is elsewhere names no application.
    home.desktopEntry(".local/share/applications/org.other.Thing.desktop", "/usr/bin/thing");
    const auto apps = scan(home);
    const InstalledApp* obsidian = byName(apps, "Obsidian");
    const InstalledApp* editor = byName(apps, "Editor");
    const InstalledApp* krita = byName(apps, "krita");
    ASSERT_TRUE(obsidian && editor && krita);

    EXPECT_EQ(obsidian->bundleID, std::optional<std::string>("md.obsidian.Obsidian"));
    EXPECT_EQ(obsidian->desktopEntry, home.home(".local/share/applications/md.obsidian.Obsidian.desktop"));
    // The icon is the entry's own value, lower-case "obsidian", not the app's name.
    EXPECT_EQ(obsidian->icon, "obsidian");

    EXPECT_EQ(editor->bundleID, std::optional<std::string>("org.example.Editor"));
    EXPECT_EQ(editor->desktopEntry, "");  // its entry moves with the folder
    EXPECT_EQ(editor->icon, "editor");

    EXPECT_EQ(krita->bundleID, std::nullopt);  // "appimagekit_1-krita" is no identifier
    // Without a usable identifier the entry is still found and recorded.
    EXPECT_EQ(krita->desktopEntry, home.home(".local/share/applications/appimagekit_1-krita.desktop"));
}

TEST(AppsCatalogue, ProtectedPlacesAreNeverOffered) {
    AppsFixture home;
    home.dir("elsewhere/project");
    // A scan root below .config makes both that folder and every folder holding it protected.
    home.places().scanRoots = {home.places().home, home.home(".config/Code/User")};
    // A link to the config folder lets one case spell a protected folder another way, so paths
    // must be resolved before they are compared.
    home.symlink(home.places().configHome, "config-link");
    // A user folder may lie outside home and is still protected, though only the folder itself,
    // not what lies below it.
    home.places().userFolders = {home.home("elsewhere/Bilder")};
    const struct {
        std::string path;
        bool isProtected;
    } cases[] = {
        {home.places().home, true},
        {home.home(".local"), true},  // holds two XDG folders
        {home.places().dataHome, true},
        {home.places().configHome + "/", true},
        {home.places().cacheHome, true},
        {home.places().stateHome, true},
        {home.places().applications, true},
        {home.places().trash, true},
        {home.home(".local/share/Trash"), true},
        {home.home(".config/Code"), true},  // holds a scan root
        {home.home(".config/Code/User"), true},
        {home.home(".config/./Code/../Code"), true},
        {home.home("config-link/Code"), true},  // the same folder spelt through a link
        {"/", true},
        {home.home(".config/obsidian"), false},
        {home.home(".config/Code/User/settings.json"), false},
        {home.home(".var/app/org.example.Editor"), false},
        {home.home("elsewhere/Bilder"), true},  // one of the user's own folders
        {home.home("elsewhere/Bilder/2024"), false},
        {home.home("elsewhere/project"), false},
        {home.home("Notes"), true},  // directly in the home folder: the user's own
        {home.home("config-link/../Notes"), true},
    };
    // Spelling is resolved first: .config/./Code/../Code and config-link/Code both reach
    // .config/Code, which holds a scan root; the trailing slash on configHome is ignored too.
    for (const auto& c : cases) EXPECT_EQ(isProtectedLocation(c.path, home.places()), c.isProtected) << c.path;
}

// Order: the identifier under data, cache, config, state and sandbox data, then the name and its
// lower-case form under data, cache and config. For Editor that gives 5 + 6 = 11 paths.
TEST(AppsCatalogue, DataLocationsInTableOrderOncePerPath) {
    AppsFixture home;
    const auto& p = home.places();
    EXPECT_EQ(dataLocations(std::string("org.example.Editor"), "Editor", p),
              (std::vector<std::string>{p.dataHome + "/org.example.Editor", p.cacheHome + "/org.example.Editor",
                                        p.configHome + "/org.example.Editor", p.stateHome + "/org.example.Editor",
                                        p.sandboxData + "/org.example.Editor", p.dataHome + "/Editor",
                                        p.dataHome + "/editor", p.cacheHome + "/Editor", p.cacheHome + "/editor",
                                        p.configHome + "/Editor", p.configHome + "/editor"}));
    // A lower-case name and an identifier equal to the name each lead to one place once.
    EXPECT_EQ(dataLocations(std::nullopt, "krita", p),
              (std::vector<std::string>{p.dataHome + "/krita", p.cacheHome + "/krita", p.configHome + "/krita"}));
    // Five identifier places, then the name repeats three of them, leaving only org.app.x in lower
    // case to add three more: 5 + 3 = 8.
    EXPECT_EQ(dataLocations(std::string("org.app.X"), "org.app.X", p).size(), 8u);
}

// Each case is a name or identifier that is shared in any letter case, is a path step or holds a
// slash, is hidden, is empty, or lacks the reverse-DNS shape.
TEST(AppsCatalogue, NamesAndIdentifiersThatCouldReachSharedPlacesGiveNone) {
    AppsFixture home;
    const auto& p = home.places();
    const struct {
        std::optional<std::string> id;
        std::string name;
    } cases[] = {
        {std::nullopt, "applications"},
        {std::nullopt, "Fonts"},
        {std::nullopt, "Trash"},
        {std::nullopt, "autostart"},
        {std::string("gtk-3.0"), "gtk-3.0"},
        {std::string("mimeapps.list"), ""},
        {std::string("obsidian"), ""},
        {std::nullopt, ".."},
        {std::nullopt, "."},
        {std::nullopt, "a/b"},
        {std::nullopt, ".hidden"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // No path at all may come back, so an unfit identifier paired with an empty name, or an
        // unfit name with no identifier, leaves nothing.
        EXPECT_TRUE(dataLocations(c.id, c.name, p).empty()) << c.name << " " << c.id.value_or("-");
    }
    // An XDG folder inside another is never offered as an application's place.
    home.places().cacheHome = p.configHome + "/cache";
    const auto places = dataLocations(std::nullopt, "cache", home.places());
    // p refers to home.places(), so p.configHome here is the same config folder the moved cache
    // lies in.
    EXPECT_EQ(std::count(places.begin(), places.end(), p.configHome + "/cache"), 0);
}

TEST(AppsCatalogue, FootprintSumsExistingDataWithoutHiddenEntries) {
    AppsFixture home;
    home.fill();
    const auto& t = home.tree();
    // krita's data folder holds brushes and a hidden .session; only brushes is counted.
    EXPECT_EQ(dataFootprint(std::nullopt, "krita", home.places()), t.allocated("home/.local/share/krita/brushes"));
    // Editor's footprint comes from two places: the cache folder's blob and the sandbox data
    // folder.
    EXPECT_EQ(
        dataFootprint(std::string("org.example.Editor"), "Editor", home.places()),
        t.allocated("home/.cache/org.example.Editor/blob") + t.allocated("home/.var/app/org.example.Editor/data"));
    // A name with no existing place gives zero, not an error.
    EXPECT_EQ(dataFootprint(std::nullopt, "Nothing", home.places()), 0);
}

TEST(AppsCatalogue, LeftoversInTableOrderWithTheDesktopEntryLast) {
    AppsFixture home;
    home.fill();
    const auto apps = scan(home);
    const auto& t = home.tree();

    // Leftovers follow the table order of dataLocations, and the desktop entry comes after all of
    // them.
    const auto krita = findLeftovers(*byName(apps, "krita"), home.places());
    ASSERT_EQ(krita.size(), 2u);
    EXPECT_EQ(krita[0].path, home.home(".local/share/krita"));
    EXPECT_EQ(krita[0].size, t.allocated("home/.local/share/krita/brushes") +
                                 t.allocated("home/.local/share/krita/.session"));  // hidden entries count here
    EXPECT_EQ(krita[1].path, home.home(".local/share/applications/appimagekit_1-krita.desktop"));
    EXPECT_EQ(krita[1].size, t.allocated("home/.local/share/applications/appimagekit_1-krita.desktop"));

    // Editor's desktop entry travels inside its folder, so only the two data places remain.
    const auto editor = findLeftovers(*byName(apps, "Editor"), home.places());
    ASSERT_EQ(editor.size(), 2u);
    EXPECT_EQ(editor[0].path, home.home(".cache/org.example.Editor"));
    EXPECT_EQ(editor[1].path, home.home(".var/app/org.example.Editor"));
}

// A leftover that is a link must be sized by the link's own blocks, not the 2 MB folder it points
// to.
TEST(AppsCatalogue, ALinkLeftoverIsMeasuredAsTheLink) {
    AppsFixture home;
    home.file("big/data", 2'000'000);
    home.symlink(home.home("big"), ".config/tool");
    InstalledApp app;
    app.name = "tool";
    app.path = home.home("Applications/tool.AppImage");
    const auto leftovers = findLeftovers(app, home.places());
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].path, home.home(".config/tool"));
    EXPECT_EQ(leftovers[0].size, blocksOf(home.home(".config/tool")));
    EXPECT_LT(leftovers[0].size, 2'000'000);
    // Listed as the link itself: a removal names the link, not its target.
    EXPECT_EQ(leftovers[0].identity, engine::identityAt(home.home(".config/tool")));
    EXPECT_NE(leftovers[0].identity, engine::identityAt(home.home("big")));
    // allocatedSize gives the same lstat-based figure, so it does not follow the link either.
    EXPECT_EQ(allocatedSize(home.home(".config/tool")), blocksOf(home.home(".config/tool")));
    // A dangling link is still a leftover.
    home.symlink("/nonexistent/target", ".cache/tool");
    // With the dangling link in the cache place added to the config link, there are two leftovers.
    EXPECT_EQ(findLeftovers(app, home.places()).size(), 2u);
}

// A missing applications folder and a raised cancel flag each give an empty list.
TEST(AppsCatalogue, MissingApplicationsFolderGivesNoApplications) {
    AppsFixture home;
    home.places().applications = home.home("NoSuchFolder");
    EXPECT_TRUE(scan(home).empty());
    engine::CancelFlag raised;
    raised.raise();
    // The folder is filled and pointed back at Applications, so only the raised flag can explain
    // the empty result.
    home.fill();
    home.places().applications = home.home("Applications");
    EXPECT_TRUE(scanApplications(home.places(), raised).empty());
}

// A place that another listed application also claims, by its name or by
// its identifier, is that application's too: marked shared, never offered
// as this one's alone.
TEST(AppsCatalogue, APlaceAnotherApplicationClaimsIsShared) {
    // Each case makes Shared-1.0 the app being removed and names the one place whose sharedWith is
    // checked.
    struct Case {
        const char* name;
        std::vector<std::string> setup;  // files below home
        std::string place;               // the leftover in question, below home
        std::string sharedWith;          // "" = this application's own
    };
    const Case cases[] = {
        {"two versions, one name",
         {"Applications/Shared-1.0.AppImage", "Applications/Shared-2.0.AppImage"},
         ".config/Shared",
         "Shared-2.0.AppImage"},
        {"two folders, one identifier",
         {"Applications/Shared-1.0.AppImage", "Applications/Tool/org.example.Shared.desktop"},
         ".cache/org.example.Shared",
         "Tool"},
        {"a name that is another's identifier",
         {"Applications/Shared-1.0.AppImage", "Applications/org.example.Shared-3.0.AppImage"},
         ".local/share/org.example.Shared",
         "org.example.Shared-3.0.AppImage"},
        {"only this application's",
         {"Applications/Shared-1.0.AppImage", "Applications/Other-2.0.AppImage"},
         ".config/Shared",
         ""},
    };
    // Every case builds a fresh home, so no files carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppsFixture home;
        for (const std::string& file : c.setup) home.file(file);
        // The place gets a file so that it exists and is found as a leftover.
        home.file(c.place + "/settings", 4'000);
        // The application being uninstalled: Shared-1.0, identified as org.example.Shared.
        std::vector<InstalledApp> apps = scan(home);
        // Identifiers are set by hand: every app named Shared or Tool gets org.example.Shared, so
        // in the first case both versions carry it.
        for (InstalledApp& app : apps) {
            if (app.name == "Shared" || app.name == "Tool") app.bundleID = "org.example.Shared";
        }
        // The app being removed is chosen by path, since two apps may share the name Shared.
        const auto self = std::find_if(apps.begin(), apps.end(),
                                       [](const InstalledApp& a) { return a.path.ends_with("Shared-1.0.AppImage"); });
        ASSERT_NE(self, apps.end());
        std::vector<AppLeftover> leftovers = findLeftovers(*self, home.places());
        markSharedLeftovers(leftovers, *self, apps, home.places());
        const auto found = std::find_if(leftovers.begin(), leftovers.end(),
                                        [&](const AppLeftover& l) { return l.path == home.home(c.place); });
        ASSERT_NE(found, leftovers.end());
        // sharedWith holds the claiming app's file or folder name. In the third case the
        // AppImage's name, org.example.Shared, equals this app's identifier and so claims its
        // identifier place.
        EXPECT_EQ(found->sharedWith, c.sharedWith);
    }
}

// The user's own folders are never leftovers, however the XDG folders are
// set: with XDG_CONFIG_HOME=$HOME an application called "Documents" would
// otherwise offer ~/Documents.
TEST(AppsCatalogue, TheUsersOwnFoldersAreNeverLeftovers) {
    // One temporary home is reused across the cases, and user-dirs.dirs is written fresh in each
    // one.
    test::TempTree tree;
    const std::string home = tree.path("home");
    // Tool exists directly in home and under .config and data, so the last case can tell the usual
    // places from home itself.
    for (const char* folder : {"Documents", "Bilder", "Desktop", "Tool", ".config/Tool", "data/Tool"}) {
        tree.dir(std::string("home/") + folder);
    }
    tree.file("home/Documents/taxes.pdf", 1'000);
    struct Case {
        const char* name;
        const char* configHome;  // "" = unset
        const char* dataHome;
        std::string app;
        std::vector<std::string> leftovers;  // below home
    };
    const Case cases[] = {
        {"config home is home", "$HOME", "", "Documents", {}},
        {"a localised user folder", "$HOME", "", "Bilder", {}},
        {"data home is home, with a slash", "", "$HOME/", "Desktop", {}},
        {"any folder directly in home", "$HOME", "", "Tool", {}},
        {"the usual places still offer their own", "", "$HOME/data", "Tool", {"data/Tool", ".config/Tool"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Swaps the five-letter $HOME prefix for the real home: "$HOME/data" becomes home +
        // "/data", while "" stays empty for an unset variable.
        const auto value = [&](const char* spec) {
            const std::string text = spec;
            return text.empty() ? std::string() : home + text.substr(5);
        };
        test::EnvOverride homeVar("HOME", home);
        test::EnvOverride config("XDG_CONFIG_HOME", *c.configHome ? value(c.configHome).c_str() : nullptr);
        test::EnvOverride data("XDG_DATA_HOME", *c.dataHome ? value(c.dataHome).c_str() : nullptr);
        // Cache and state are unset in every case, so only config and data homes vary.
        test::EnvOverride cache("XDG_CACHE_HOME", nullptr);
        test::EnvOverride state("XDG_STATE_HOME", nullptr);
        // The localised names live in user-dirs.dirs of the config folder.
        const std::string dirs = (*c.configHome ? value(c.configHome) : home + "/.config") + "/user-dirs.dirs";
        // tree.file takes a path relative to the tree's root, hence the root and its slash are cut
        // off.
        tree.file(dirs.substr(tree.path().size() + 1));
        // Pictures points at Bilder and Desktop at Desktop, which the second and third cases rely
        // on.
        std::ofstream(dirs) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";

        InstalledApp app;
        app.name = c.app;
        app.path = home + "/Applications/" + c.app + "-1.0.AppImage";
        std::vector<std::string> found;
        // The places are read from the environment set up above, so each case sees its own XDG
        // settings.
        for (const AppLeftover& leftover : findLeftovers(app, currentAppsPlaces({}))) {
            found.push_back(leftover.path.substr(home.size() + 1));
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.leftovers;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        // The user's file must still exist after every case.
        EXPECT_TRUE(std::filesystem::exists(home + "/Documents/taxes.pdf"));
    }
}

// Traced against the text: the comment line, a non-XDG key and a relative path are dropped. Any
// value equal to home, with or without a slash, is dropped too. Quotes are optional, $HOME is
// expanded, an absolute path is kept as is, and an escaped space is unescaped with the trailing
// slash trimmed.
TEST(AppsCatalogue, UserDirsGiveTheLocalisedFolders) {
    const std::string text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        "XDG_MUSIC_DIR=\"/data/Musik\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOME/\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME\"\n"
        "XDG_VIDEOS_DIR=$HOME/Filme\n"
        "XDG_PICTURES_DIR=\"$HOME/Meine\\ Bilder/\"\n"
        "NOT_A_DIR=\"$HOME/Elsewhere\"\n"
        "XDG_DOWNLOAD_DIR=\"relative\"\n";
    EXPECT_EQ(engine::parseUserDirs(text, "/home/ada"),
              (std::vector<std::string>{"/home/ada/Schreibtisch", "/data/Musik", "/home/ada/Filme",
                                        "/home/ada/Meine Bilder"}));
}

// A FIFO, a link to /dev/zero or a folder named like a desktop entry, in
// the user's applications folder or inside an app folder: the scan skips it
// at once and lists the applications all the same.
TEST(AppsCatalogue, ADesktopEntryThatIsNotAFileIsSkippedAtOnce) {
    // Each kind of hostile file gets a fresh, filled home.
    for (const test::HostileKind kind : test::kHostileKinds) {
        SCOPED_TRACE(test::describe(kind));
        AppsFixture home;
        home.fill();
        // One hostile entry sits among the user's desktop entries and one inside an app folder;
        // both sort before the real entries by name.
        const std::vector<std::string> hostile = {home.home(".local/share/applications/aaa.desktop"),
                                                  home.home("Applications/Editor/aaa.desktop")};
        for (const std::string& path : hostile) ASSERT_TRUE(test::makeHostile(kind, path));
        std::vector<InstalledApp> apps;
        // Generous: the bound tells a blocked read from a slow one, and a
        // sanitizer build on a busy machine is slow.
        EXPECT_TRUE(test::finishesWithin(
            std::chrono::seconds(10), [&] { apps = scan(home); }, hostile));
        // The hostile entries cost no application: all three are still found.
        ASSERT_EQ(apps.size(), 3u);
        ASSERT_NE(byName(apps, "Obsidian"), nullptr);
        EXPECT_EQ(byName(apps, "Obsidian")->desktopEntry,
                  home.home(".local/share/applications/md.obsidian.Obsidian.desktop"));
        ASSERT_NE(byName(apps, "Editor"), nullptr);
        // For a link to /dev/zero the identifier is not checked, so nothing is required of it in
        // that case.
        if (kind != test::HostileKind::linkToDevZero) {
            // Not a file: no entry, so the folder's real entry still names it.
            EXPECT_EQ(byName(apps, "Editor")->bundleID, "org.example.Editor");
        }
    }
}

}  // namespace
}  // namespace tolm::model
