#pragma once
// The catalogue behind the Apps screen: which entries of the user's
// Applications folder are applications, what they are called, where their
// data lives, and which of those places may be offered for removal.
//
// An application is a direct, non-hidden child of the Applications folder
// that is either an AppImage (a regular file whose name ends in ".AppImage",
// any letter case) or an app folder (a folder with an executable AppRun or a
// *.desktop file at its top). Its data lives in the XDG folders and in
// ~/.var/app, under its identifier (the reverse-DNS stem of its desktop
// entry) and under its name; its desktop entry in the user's applications
// folder is itself a leftover.
//
// Names and paths are raw bytes. Plain C++: no Qt. Every function that
// touches the file system blocks and may run on any thread; none throws.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/removal/ListedItem.h"
#include "engine/survey/FSNode.h"

namespace tolm::model {

// Where the catalogue looks, as absolute paths; read afresh for every scan.
struct AppsPlaces {
    std::string home;
    std::string dataHome;        // $XDG_DATA_HOME
    std::string configHome;      // $XDG_CONFIG_HOME
    std::string cacheHome;       // $XDG_CACHE_HOME
    std::string stateHome;       // $XDG_STATE_HOME
    std::string applications;    // ~/Applications
    std::string desktopEntries;  // $XDG_DATA_HOME/applications
    std::string sandboxData;     // ~/.var/app
    std::string trash;           // the home Trash
    // The survey's scan roots: never offered, nor anything holding one.
    std::vector<std::string> scanRoots;
    // The user's own folders (engine::xdgUserDirs: ~/Documents, ~/Bilder, ...):
    // never offered, nor anything holding one.
    std::vector<std::string> userFolders;
};

// The places for the current environment (HOME and the XDG variables) and
// the given scan roots.
AppsPlaces currentAppsPlaces(std::vector<std::string> scanRoots);

// The folders a listing of applications and their leftovers is taken under,
// with their identities now: the home folder, the XDG base folders, the
// Applications folder, the user's applications folder and ~/.var/app. Those
// that do not exist are left out. Taken on the thread that lists, before it
// lists.
std::vector<engine::Anchor> listingAnchors(const AppsPlaces& places);

// One application found in the Applications folder.
struct InstalledApp {
    std::string path;       // the AppImage file or the app folder
    std::string name;       // file name without ".AppImage" and a trailing version
    std::int64_t size = 0;  // allocated bytes of the file or the whole folder
    // The stem of its desktop entry, only when that stem is reverse-DNS shaped.
    std::optional<std::string> bundleID;
    // Its desktop entry in the user's applications folder (a leftover), or ""
    // when it has none there (one inside an app folder moves with the folder).
    std::string desktopEntry;
    std::string icon;            // Icon= of its desktop entry, "" when none
    std::int64_t dataTotal = 0;  // data footprint; 0 until measured
    // The file or folder itself when it was listed (a link's own); a
    // removal refuses whatever has taken its place since.
    engine::ItemIdentity identity{};

    engine::ListedItem listed() const { return {path, identity}; }
};

// One existing place an application left behind, with its allocated bytes
// (hidden entries included) when it was measured.
struct AppLeftover {
    std::string path;
    std::int64_t size = 0;
    // The file or folder name of another listed application that claims the
    // same place (markSharedLeftovers); such a place is listed as shared and
    // left where it is.
    // "" when the place is this application's alone.
    std::string sharedWith;
    // The place itself when it was found (a link's own).
    engine::ItemIdentity identity{};

    engine::ListedItem listed() const { return {path, identity}; }
};

// True for a name ending in ".AppImage" in any letter case (with more before it).
bool hasAppImageSuffix(std::string_view fileName);

// The application's name from its file or folder name: ".AppImage" (any
// case) dropped, then a trailing version from the first "-", "_" or blank
// followed by an optional "v" and a dotted number ("Obsidian-1.5.3" ->
// "Obsidian", "FreeCAD_0.21.2-Linux-x86_64" -> "FreeCAD"). Never empty for a
// non-empty name: a name that is all version stays as it is.
std::string appNameFromFileName(std::string_view fileName);

// Reverse-DNS shape: at least two non-empty labels separated by dots, made
// only of A-Z a-z 0-9 "-" "_" ("org.example.App").
bool isReverseDnsIdentifier(std::string_view text);

// Names shared by many programs in the XDG folders ("applications",
// "autostart", "fonts", "gtk-3.0", "Trash", ...), compared without regard to
// letter case: never a place of one application.
bool isSharedName(std::string_view name);

// True when path is, or holds, the home folder, an XDG base folder, the
// Applications folder, a scan root, the Trash or one of the user's own
// folders; or when it lies directly inside the home folder (which only a
// base folder that resolves to the home folder, such as XDG_CONFIG_HOME=$HOME,
// can offer): such a place is never offered. Compares the normalised paths as
// written and as resolved, and the folder identity, so a second spelling of a
// protected folder is caught too.
bool isProtectedLocation(const std::string& path, const AppsPlaces& places);

// The places an application's data may live in, in table order, whether they
// exist or not: by identifier (only a reverse-DNS one) $XDG_DATA_HOME,
// $XDG_CACHE_HOME, $XDG_CONFIG_HOME, $XDG_STATE_HOME and ~/.var/app; then by
// name (as written, then in lower case) $XDG_DATA_HOME, $XDG_CACHE_HOME and
// $XDG_CONFIG_HOME. A value that is not a single path component, is hidden or
// is a shared name contributes nothing; protected places are left out; each
// path appears once.
std::vector<std::string> dataLocations(const std::optional<std::string>& bundleID, const std::string& name,
                                       const AppsPlaces& places);

// Bytes of the application's data: sizeOfItem (hidden entries skipped) over
// the existing dataLocations, each existing place counted once. Once stop is
// raised (a quit) the walk ends, its figure short.
std::int64_t dataFootprint(const std::optional<std::string>& bundleID, const std::string& name,
                           const AppsPlaces& places, const engine::CancelFlag* stop = nullptr);

// Allocated bytes of the item at path: a file or a symbolic link by its own
// blocks (a link is never followed); a folder by everything below it, hidden
// entries included, measured by the survey engine (hard links counted once,
// other volumes left out). 0 when nothing is there.
std::int64_t allocatedSize(const std::string& path);

// The existing leftovers of app, in table order: its dataLocations that
// exist (a symbolic link counts as itself), then its desktop entry in the
// user's applications folder; one place (same path or same file) listed once.
// Each is measured with allocatedSize and carries its identity as found.
// Once stop is raised (a quit) the measuring ends, its figures short.
std::vector<AppLeftover> findLeftovers(const InstalledApp& app, const AppsPlaces& places,
                                       engine::CancelFlag* stop = nullptr);

// Marks each leftover of app that another application of apps (any entry
// with a different path) also claims, by identifier or by name: one of its
// dataLocations or its desktop entry is the same path, or the same existing
// file or folder. sharedWith takes that application's file or folder name
// (two versions of one application share their name); the first such
// application in apps wins.
void markSharedLeftovers(std::vector<AppLeftover>& leftovers, const InstalledApp& app,
                         const std::vector<InstalledApp>& apps, const AppsPlaces& places);

// The applications of the Applications folder, from the survey tree of that
// folder (`folder` is the scan root's node; nullptr when it did not exist)
// and one listing of it, in listing order, with `dataTotal` 0. An app
// folder's size is its node's size; an AppImage's its allocated blocks. Each
// carries its identity as listed.
std::vector<InstalledApp> collectApplications(const engine::FSNode* folder, const AppsPlaces& places);

// Walks the Applications folder with the survey engine and collects its
// applications, largest first (equal sizes in listing order). Empty when the
// folder is missing or unreadable, or when cancel was raised.
std::vector<InstalledApp> scanApplications(const AppsPlaces& places, engine::CancelFlag& cancel);

}  // namespace tolm::model
