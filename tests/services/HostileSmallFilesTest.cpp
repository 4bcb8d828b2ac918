// Every small file the services read, replaced by something that is not a
// regular file: each read returns at once with nothing, never blocking.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "services/DesktopEntry.h"
#include "services/DeviceInfo.h"
#include "services/MemoryStats.h"
#include "services/UnitFile.h"
#include "support/FakeTree.h"
#include "support/HostileFiles.h"

using namespace tolm::services;
using namespace tolm::test;

TEST(HostileSmallFiles, EachReaderSkipsWhatIsNotARegularFile) {
    struct Place {
        const char* name;
        const char* path;  // below the fake root
        // Reads the place; true when it came back empty-handed as it should.
        std::function<bool(const std::string& root, const std::string& path)> readsNothing;
    };
    const Place places[] = {
        {"desktop entry", "/autostart/a.desktop",
         [](const std::string&, const std::string& path) { return !readDesktopEntry(path).has_value(); }},
        {"unit file", "/etc/systemd/system/a.service",
         [](const std::string&, const std::string& path) { return !readUnitFile(path).has_value(); }},
        {"os-release", "/etc/os-release",
         [](const std::string& root, const std::string&) { return DeviceInfo::current(root).osVersion == "Linux"; }},
        {"meminfo", "/proc/meminfo",
         [](const std::string& root, const std::string&) { return readMemoryStats(root).used == 0; }},
    };
    for (const Place& place : places) {
        for (const HostileKind kind : kHostileKinds) {
            SCOPED_TRACE(std::string(place.name) + " as " + describe(kind));
            FakeTree tree;
            const std::string path = tree.root() + place.path;
            ASSERT_TRUE(makeHostile(kind, path));
            bool nothing = false;
            EXPECT_TRUE(finishesWithin(std::chrono::seconds(1),
                                       [&] { nothing = place.readsNothing(tree.root(), path); }, {path}));
            EXPECT_TRUE(nothing);
        }
    }
}
