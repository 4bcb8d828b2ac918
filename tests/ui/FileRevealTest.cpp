#include "ui/FileReveal.h"

#include <gtest/gtest.h>

namespace tolm::ui {
namespace {

TEST(FileReveal, FileUriKeepsEveryByteOfThePath) {
    struct Case {
        std::string path;
        const char* uri;
    };
    const Case cases[] = {
        {"/home/u/a.txt", "file:///home/u/a.txt"},
        {"/home/u/My Movie #1.mov", "file:///home/u/My%20Movie%20%231.mov"},
        {"/x/caf\xC3\xA9", "file:///x/caf%C3%A9"},
        {"/x/n\xFFl\n", "file:///x/n%FFl%0A"},
        {"/x/100%", "file:///x/100%25"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileUri(c.path).toStdString(), c.uri) << c.path;
}

TEST(FileReveal, ParentFolder) {
    EXPECT_EQ(parentFolder("/a/b/c.mov"), "/a/b");
    EXPECT_EQ(parentFolder("/a/b/"), "/a");
    EXPECT_EQ(parentFolder("/a"), "/");
    EXPECT_EQ(parentFolder("/"), "/");
    EXPECT_EQ(parentFolder("name"), ".");
}

}  // namespace
}  // namespace tolm::ui
