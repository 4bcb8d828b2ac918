/*
 * Tests revealing a file in the desktop's file manager. fileUri percent-encodes a raw byte path,
 * and parentFolder trims the last component. showInFolder asks a FileRevealer and reports a
 * failure through a callback, but only while its screen object still exists.
 */
#include "ui/FileReveal.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace tolm::ui {
namespace {

// Encoding works per byte, so invalid UTF-8 (0xFF), a newline and '%' itself each become %XX, and
// the path can be recovered exactly.
TEST(FileReveal, FileUriKeepsEveryByteOfThePath) {
    struct Case {
        std::string path;
        const char* uri;
    };
    const Case cases[] = {
        {"/home/u/a.txt", "file:///home/u/a.txt"}, {"/home/u/My Movie #1.mov", "file:///home/u/My%20Movie%20%231.mov"},
        {"/x/caf\xC3\xA9", "file:///x/caf%C3%A9"}, {"/x/n\xFFl\n", "file:///x/n%FFl%0A"},
        {"/x/100%", "file:///x/100%25"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileUri(c.path).toStdString(), c.uri) << c.path;
}

// A trailing slash is ignored, the root is its own parent, and a bare name's parent is ".".
TEST(FileReveal, ParentFolder) {
    EXPECT_EQ(parentFolder("/a/b/c.mov"), "/a/b");
    EXPECT_EQ(parentFolder("/a/b/"), "/a");
    EXPECT_EQ(parentFolder("/a"), "/");
    EXPECT_EQ(parentFolder("/"), "/");
    EXPECT_EQ(parentFolder("name"), ".");
}

// Keeps each request's failure callback so a test decides when it fires.
class HeldRevealer final : public FileRevealer {
public:
    // Records each path and keeps its failure callback unfired, so the test can trigger the
    // failure at a chosen moment.
    void reveal(const std::string& path, Failed failed) override {
        revealed.push_back(path);
        held.push_back(std::move(failed));
    }
    void openFolder(const std::string&, Failed failed) override { held.push_back(std::move(failed)); }
    std::vector<std::string> revealed;
    std::vector<Failed> held;
};

TEST(FileReveal, ShowInFolderSaysWhenNoFileManagerAnswered) {
    HeldRevealer revealer;
    QObject screen;
    QStringList said;
    showInFolder(revealer, "/home/u/My Movie.mov", &screen, [&](const QString& text) { said << text; });
    EXPECT_EQ(revealer.revealed, std::vector<std::string>{"/home/u/My Movie.mov"});
    ASSERT_EQ(revealer.held.size(), 1u);
    EXPECT_TRUE(said.isEmpty());  // nothing until the desktop has answered
    // Firing the held callback stands for the desktop reporting that no file manager answered.
    revealer.held[0]();
    EXPECT_EQ(said, QStringList{"Couldn't show /home/u/My Movie.mov in its folder: no file manager answered."});
}

// Once the screen object is destroyed, a later failure is swallowed and the message callback never
// runs.
TEST(FileReveal, AFailureAfterTheScreenHasGoneIsDropped) {
    HeldRevealer revealer;
    auto screen = std::make_unique<QObject>();
    int said = 0;
    showInFolder(revealer, "/a", screen.get(), [&](const QString&) { ++said; });
    screen.reset();
    ASSERT_EQ(revealer.held.size(), 1u);
    revealer.held[0]();
    EXPECT_EQ(said, 0);
}

// 0xE9 on its own is not valid UTF-8. Only the message's fixed start and end are checked, not how
// that byte is shown.
TEST(FileReveal, TheFailureNamesAPathThatIsNotUtf8) {
    const QString text = revealFailureMessage("/x/caf\xE9");
    EXPECT_TRUE(text.startsWith(QStringLiteral("Couldn't show /x/caf"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" in its folder: no file manager answered.")));
}

}  // namespace
}  // namespace tolm::ui
