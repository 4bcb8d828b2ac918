/*
 * Checks which paths TrashFolders treats as trash. The home trash is taken from XDG_DATA_HOME,
 * which EnvOverride pins, and the volume trashes are found by their `.Trash-<digits>` or
 * `.Trash/<digits>` names. holds() accepts a trash folder or anything under one and rejects
 * look-alike names. isTrash() accepts only the trash folder itself. A second test reaches the home
 * trash through a symlink and expects it under both spellings.
 */
#include "engine/TrashFolders.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EnvOverride.h"
#include "support/TempTree.h"

using namespace tolm::engine;

namespace {

// One row of a table: a path and whether the trash set should hold it.
struct Case {
    std::string path;
    bool holds;
};

// Puts the path in the failure message so a failing row can be picked out of the table.
void expectHolds(const TrashFolders& trash, const Case& c) { EXPECT_EQ(trash.holds(c.path), c.holds) << c.path; }

}  // namespace

TEST(TrashFolders, TheHomeTrashAndEveryVolumeTrashHoldWhatLiesInThem) {
    // Pinned before TrashFolders is built, so the home trash is looked for at
    // /home/u/.local/share/Trash whatever the real environment holds.
    tolm::test::EnvOverride data("XDG_DATA_HOME", "/home/u/.local/share");
    const TrashFolders home("/home/u");
    const Case cases[] = {
        {"/home/u/.local/share/Trash", true},
        {"/home/u/.local/share/Trash/files/film.mkv", true},
        {"/home/u/.local/share/Trash/info/film.mkv.trashinfo", true},
        {"/media/usb/.Trash-1000/files/disk.iso", true},
        {"/media/usb/.Trash-0", true},
        {"/media/usb/.Trash/1000/files/old.zip", true},
        {"/.Trash-1000/files/a", true},
        // Only named like one.
        {"/home/u/.local/share/Trashcan/x", false},
        {"/home/u/Trash/files/kept.bin", false},
        {"/home/u/.local/share/TrashX", false},
        {"/media/usb/.Trash-/files/a", false},
        {"/media/usb/.Trash-1000x/files/a", false},
        {"/media/usb/.trash-1000/files/a", false},
        {"/home/u/notes.Trash", false},
        {"/home/u/Videos/film.mkv", false},
        {"/", false},
        {"", false},
    };
    for (const Case& c : cases) expectHolds(home, c);
    // isTrash takes the entry's own name with its full path and is true only for the trash folder
    // itself.
    EXPECT_TRUE(home.isTrash("Trash", "/home/u/.local/share/Trash"));
    EXPECT_TRUE(home.isTrash(".Trash-1000", "/media/usb/.Trash-1000"));
    // A folder inside the trash is held by it but is not a trash itself.
    EXPECT_FALSE(home.isTrash("files", "/home/u/.local/share/Trash/files"));
}

// $XDG_DATA_HOME reaching the home trash through a link: a survey of the home
// lists it under the home's own spelling, which is a Trash too.
TEST(TrashFolders, TheHomeTrashThroughALinkIsATrashUnderBothSpellings) {
    tolm::test::TempTree tree;
    tree.dir("home/.local/share/Trash/files");
    // link points at home, so link/.local/share/Trash and home/.local/share/Trash are one folder
    // reached two ways.
    tree.symlink(tree.path("home"), "link");
    tolm::test::EnvOverride data("XDG_DATA_HOME", tree.path("link/.local/share"));
    const TrashFolders trash(tree.path("home"));
    const Case cases[] = {
        {tree.path("link/.local/share/Trash/files/a.iso"), true},
        {tree.path("home/.local/share/Trash/files/a.iso"), true},
        {tree.path("home/.local/share/a.iso"), false},
    };
    // Both spellings of the same Trash are held, while a file beside Trash in share is not.
    for (const Case& c : cases) expectHolds(trash, c);
}
