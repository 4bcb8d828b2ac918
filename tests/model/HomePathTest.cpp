#include "model/HomePath.h"

#include <gtest/gtest.h>

using tolm::model::homeRelativePath;

TEST(HomePath, WritesTheHomeFolderAsTilde) {
    struct Case {
        const char* path;
        const char* home;
        const char* shown;
    };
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
