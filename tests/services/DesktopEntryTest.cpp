/*
 * Checks the parsing of desktop entries and systemd unit files, using fixture files and inline
 * command text in table-driven cases. Each table row names a file and the fields expected from it.
 * The Exec and ExecStart helpers are checked directly for quoting, field codes and environment
 * prefixes. A missing file must give an empty optional.
 */
#include "services/DesktopEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/UnitFile.h"

using namespace tolm::services;

namespace {

// Joins the compile-time fixtures folder and a name with one slash; the name is not checked, so a
// missing fixture shows up only as an empty read.
std::string fixture(const std::string& name) {
    std::string path = TOLM_SERVICES_FIXTURES;
    path += '/';
    path += name;
    return path;
}

}  // namespace

TEST(DesktopEntry, ReadsTheFixtures) {
    const struct {
        const char* file;
        const char* name;
        const char* program;
        const char* icon;
        bool hidden;
    } cases[] = {
        {"quoted-exec.desktop", "My App", "/opt/My App/bin/my app", "my-app", false},
        {"field-codes.desktop", "Code", "code", "/usr/share/pixmaps/code.png", false},
        {"env-prefix.desktop", "Slack", "/usr/bin/slack", "", false},
        {"missing-group.desktop", "Loose", "loose-tool", "loose", false},
        {"crlf.desktop", "Windows Lines", "/usr/bin/crlf-tool", "crlf", false},
        {"hidden.desktop", "Hidden Helper", "helper", "", true},
        {"other-group-first.desktop", "Spaced", "/opt/q\"x/run", "", false},
    };
    for (const auto& c : cases) {
        const auto entry = readDesktopEntry(fixture(c.file));
        // ASSERT stops the loop at an unreadable fixture, because the checks below would
        // dereference an empty optional; the file name tells the rows apart in failure messages.
        ASSERT_TRUE(entry.has_value()) << c.file;
        EXPECT_EQ(entry->name, c.name) << c.file;
        EXPECT_EQ(entry->program, c.program) << c.file;
        EXPECT_EQ(entry->icon, c.icon) << c.file;
        EXPECT_EQ(entry->hidden, c.hidden) << c.file;
    }
    EXPECT_FALSE(readDesktopEntry(fixture("no-such.desktop")).has_value());
}

// The rows expect field codes such as %u and %U to vanish and %% to become one percent sign.
// Inside double quotes, a backslash is dropped before a quote, backtick, dollar or backslash and
// kept before other letters. execProgram skips env and its NAME=value words, and gives empty when
// nothing follows or the first word is empty.
TEST(DesktopEntry, ExecArgumentsFollowTheQuotingRules) {
    const struct {
        const char* exec;
        std::vector<std::string> arguments;
        const char* program;
    } cases[] = {
        {"firefox %u", {"firefox"}, "firefox"},
        {"\"/opt/a b/run\" --x=%f %%", {"/opt/a b/run", "--x=", "%"}, "/opt/a b/run"},
        {"  spaced\t\targs  ", {"spaced", "args"}, "spaced"},
        {R"("quote \" tick \` dollar \$ slash \\ other \q")",
         {"quote \" tick ` dollar $ slash \\ other \\q"},
         "quote \" tick ` dollar $ slash \\ other \\q"},
        {"env A=1 B=2 prog --flag", {"env", "A=1", "B=2", "prog", "--flag"}, "prog"},
        {"/usr/bin/env FOO=bar", {"/usr/bin/env", "FOO=bar"}, ""},
        {"%U", {}, ""},
        {"", {}, ""},
        {"\"\" x", {"", "x"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(execArguments(c.exec), c.arguments) << c.exec;
        EXPECT_EQ(execProgram(c.exec), c.program) << c.exec;
    }
}

TEST(UnitFile, ReadsTheFixtures) {
    const struct {
        const char* file;
        const char* program;
        const char* description;
    } cases[] = {
        {"plain.service", "/usr/bin/foo", "Foo daemon"},
        {"prefixes.service", "/usr/sbin/daemon", ""},
        {"more-prefixes.service", "/usr/bin/real", ""},
        {"quoted.service", "/opt/with space/bin/tool", ""},
        {"continued.service", "/usr/bin/continued", ""},
        {"reset-crlf.service", "/usr/bin/second", "Reset"},
        {"no-service.service", "", ""},
    };
    for (const auto& c : cases) {
        const auto unit = readUnitFile(fixture(c.file));
        ASSERT_TRUE(unit.has_value()) << c.file;
        EXPECT_EQ(unit->program, c.program) << c.file;
        EXPECT_EQ(unit->description, c.description) << c.file;
    }
    EXPECT_FALSE(readUnitFile(fixture("no-such.service")).has_value());
    // execStartProgram is expected to drop leading blanks and a - prefix, and to accept single
    // quotes as well as double.
    EXPECT_EQ(execStartProgram("  -/bin/true"), "/bin/true");
    EXPECT_EQ(execStartProgram("'/opt/single quoted' x"), "/opt/single quoted");
    EXPECT_EQ(execStartProgram("-"), "");
}
