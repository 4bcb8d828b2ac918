#pragma once
// The classifier's rules, tried in order; the first that holds decides.
//
//   homePath  the folder's full path equals home + one of the suffixes
//   namePrefix    the folder's name begins with one of the values
//   name      the folder's name equals one of the names, and the folder is
//             not home + `exceptAtHome` (a tool's own home folder that shares
//             the name of its per-project cache)
//   cargoTarget   name matches, the folder has a parent, and the parent
//                 folder holds an entry named "Cargo.toml" (the one rule
//                 that looks at the disk)
//   appData   name matches and the path contains home + "/.config/" (where
//             applications keep their data here) and every `alsoContains` text
//   appDataUnderParent   as appData, and the parent's name is `parentName`
//
// All tests are exact and case-sensitive. The age date is the folder's own
// modification date, or its parent's for rows marked AgeDate::parent.
//
// A command rule whose tool would otherwise take the place it cleans from
// the user's configuration (~/.npmrc's cache=, pnpm's store-dir) names the
// listed place itself: `placeOption` followed by the matched folder, or by
// the folder holding it, appended after `args`. So the tool cleans what the
// user saw listed, and nothing the configuration points elsewhere.

#include <array>
#include <string_view>

#include "engine/removal/StagedRemoval.h"

namespace tolm::engine::classifier {

enum class Test { homePath, namePrefix, name, cargoTarget, appData, appDataUnderParent };
enum class AgeDate { own, parent };
enum class Place { none, folder, parentFolder };

struct Rule {
    Test test;
    std::array<std::string_view, 3> values;  // suffixes or names; "" = unused
    std::string_view categoryID;
    std::string_view tool;                 // "" = move the folder (trash)
    std::array<std::string_view, 4> args;  // "" = unused
    AgeDate ageDate;
    std::string_view alsoContains = {};  // appData rules: a further text the path holds
    std::string_view parentName = {};    // appDataUnderParent: the parent's exact name
    std::string_view exceptAtHome = {};  // name rules: home + this suffix is not matched
    std::string_view placeOption = {};   // command rules: the option naming the place to clean
    Place place = Place::none;           // what follows placeOption
};

inline constexpr std::string_view kAppDataFolder = "/.config/";

inline constexpr std::array<Rule, 25> kRules = {{
    {Test::homePath, {"/Library/Developer/Xcode/DerivedData"}, "derived_data", "", {}, AgeDate::own},
    {Test::homePath, {"/Library/Developer/Xcode/iOS DeviceSupport"}, "ios_device_support", "", {}, AgeDate::own},
    {Test::homePath,
     {"/Library/Developer/CoreSimulator/Devices"},
     "core_simulator",
     "/usr/bin/xcrun",
     {"simctl", "delete", "unavailable"},
     AgeDate::own},
    {Test::homePath,
     {"/Library/Android/sdk/system-images", "/Android/Sdk/system-images"},
     "android_system_images",
     "",
     {},
     AgeDate::own},
    {Test::homePath,
     {"/Library/pnpm", "/.local/share/pnpm/store"},
     "pnpm_store",
     "/usr/bin/env",
     {"pnpm", "store", "prune"},
     AgeDate::own,
     {},
     {},
     {},
     "--store-dir",
     Place::folder},
    {Test::homePath,
     {"/.npm/_cacache"},
     "npm_cache",
     "/usr/bin/env",
     {"npm", "cache", "clean", "--force"},
     AgeDate::own,
     {},
     {},
     {},
     "--cache",
     Place::parentFolder},
    {Test::homePath, {"/Library/Caches/Yarn", "/.cache/yarn"}, "yarn_cache", "", {}, AgeDate::own},
    {Test::homePath, {"/Library/Caches/CocoaPods"}, "cocoapods_cache", "", {}, AgeDate::own},
    {Test::homePath, {"/.gradle/caches"}, "gradle", "", {}, AgeDate::own},
    {Test::homePath, {"/Library/Application Support/MobileSync/Backup"}, "ios_backups", "", {}, AgeDate::own},
    {Test::homePath, {"/Library/Developer/Xcode/Archives"}, "xcode_archives", "", {}, AgeDate::own},
    {Test::homePath,
     {"/Library/Containers/com.apple.mail/Data/Library/Mail Downloads"},
     "mail_downloads",
     "",
     {},
     AgeDate::own},
    {Test::homePath,
     {"/Library/Caches/com.apple.Music", "/Library/Caches/com.apple.podcasts"},
     "music_cache",
     "",
     {},
     AgeDate::own},
    {Test::homePath, {"/Library/Caches/com.apple.Photos"}, "photos_cache", "", {}, AgeDate::own},
    {Test::name, {"node_modules"}, "node_modules", "", {}, AgeDate::parent},
    {Test::name, {".expo", ".expo-shared"}, "expo", "", {}, AgeDate::parent},
    // ~/.gradle holds gradle.properties (often signing keys and tokens) and
    // init scripts beside the caches: only its caches folder is an item.
    {Test::name, {".gradle"}, "gradle", "", {}, AgeDate::parent, {}, {}, "/.gradle"},
    {Test::name, {".next", ".turbo", ".vercel"}, "next_turbo", "", {}, AgeDate::parent},
    {Test::name, {"__pycache__"}, "python_pycache", "", {}, AgeDate::own},
    {Test::name, {".venv", "venv"}, "python_venv", "", {}, AgeDate::parent},
    {Test::cargoTarget, {"target"}, "rust_target", "", {}, AgeDate::parent},
    {Test::appData, {"workspaceStorage"}, "electron_workspace", "", {}, AgeDate::own, "/User/"},
    {Test::appData, {"Cache", "Code Cache", "GPUCache"}, "electron_cache", "", {}, AgeDate::own},
    {Test::appDataUnderParent, {"CacheStorage"}, "electron_cache", "", {}, AgeDate::own, {}, "Service Worker"},
    // What a permanent removal cut short left under its hidden name
    // (StagedRemoval.h); the survey keeps only those a record leads to that
    // cannot go back, and classifies any other such folder as an ordinary one.
    {Test::namePrefix, {kStagedNamePrefix}, "cut_short_removal", "", {}, AgeDate::own},
}};

// The project file whose presence beside a "target" folder makes it a Rust build folder.
inline constexpr std::string_view kCargoManifest = "Cargo.toml";

}  // namespace tolm::engine::classifier
