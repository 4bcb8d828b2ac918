/*
 * Tests `homeRelativePath`, which writes a path under the home folder with a leading "~", and
 * `homeRelativeText`, which does the same for each such path inside a line of message text. The
 * tables fix the boundaries. A longer name that shares the home's prefix is left alone, as is the
 * home's name appearing elsewhere in a path or inside a word. A root or empty home shortens
 * nothing, and UTF-8 names are handled byte-for-byte.
 */
#include "model/HomePath.h"

#include <gtest/gtest.h>

using tolm::model::homeRelativePath;

TEST(HomePath, WritesTheHomeFolderAsTilde) {
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
    // The rows show that a trailing slash on the home is ignored, and that the home itself becomes
    // "~". "/hx/…" is not under "/h", because the match has to end at a separator. A home of "/"
    // or "" leaves every path unchanged.
    const Case cases[] = {
        {"/h/.config/krita", "/h", "~/.config/krita"},
        {"/h", "/h", "~"},
        {"/home/u/.local/share", "/home/u/", "~/.local/share"},
        {"/hx/.config/krita", "/h", "/hx/.config/krita"},
        {"/opt/krita", "/", "/opt/krita"},
        {"/.config", "/", "/.config"},
        {"/h/notes", "", "/h/notes"},
        {"/h/\xC3\x86r\xC3\xB8", "/h", "~/\xC3\x86r\xC3\xB8"},
    };
    for (const Case& c : cases) EXPECT_EQ(homeRelativePath(c.path, c.home), QString::fromUtf8(c.shown)) << c.path;
}

TEST(HomePath, WritesTheHomeFolderAsTildeInALineOfText) {
    struct Case {
        const char* text;
        const char* home;
        const char* shown;
    };
    // The rows show that a path is found after a space, a parenthesis or a quote, and that a
    // trailing period still ends it. It is not found after a letter ("x/h/a") or inside another
    // path ("/mnt/h/a"). In "/h/h/a", only the leading home is replaced. An empty home, or a home
    // of "/", leaves the text as it is.
    const Case cases[] = {
        {"Couldn't move /h/a.iso to the Trash: Permission denied", "/h",
         "Couldn't move ~/a.iso to the Trash: "
         "Permission denied"},
        {"/h/.config/autostart/chat.desktop was not moved to the Trash: it has changed since it was listed.", "/h/",
         "~/.config/autostart/chat.desktop was not moved to the Trash: it has changed since it was listed."},
        {"/h/a and /h/b", "/h", "~/a and ~/b"},
        {"a.iso \u2014 Couldn't remove /h/a.iso: Read-only file system", "/h",
         "a.iso \u2014 Couldn't remove ~/a.iso: Read-only file system"},
        {"(/h/x) \"/h/y\" '/h'", "/h", "(~/x) \"~/y\" '~'"},
        {"Couldn't move /h.", "/h", "Couldn't move ~."},
        // Not the home folder: a longer name, a folder of the same name
        // elsewhere, the home's name inside a word.
        {"Couldn't move /hx/a to the Trash", "/h", "Couldn't move /hx/a to the Trash"},
        {"Couldn't move /mnt/h/a to the Trash", "/h", "Couldn't move /mnt/h/a to the Trash"},
        {"x/h/a", "/h", "x/h/a"},
        {"/h/h/a", "/h", "~/h/a"},
        // No home to shorten.
        {"Couldn't move /h/a", "", "Couldn't move /h/a"},
        {"Couldn't move /h/a", "/", "Couldn't move /h/a"},
        {"", "/h", ""},
        {"/home/\xC3\xA9l\xC3\xA8ve/Vid\xC3\xA9os/a.mkv stays", "/home/\xC3\xA9l\xC3\xA8ve",
         "~/Vid\xC3\xA9os/a.mkv stays"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tolm::model::homeRelativeText(QString::fromUtf8(c.text), c.home), QString::fromUtf8(c.shown))
            << c.text;
    }
}
