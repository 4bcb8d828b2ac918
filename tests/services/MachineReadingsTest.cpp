/*
 * Checks the readers of battery, memory, CPU ticks, device details and volume space against fake
 * system trees, so each case fixes the exact text a reader sees under /proc, /sys and /etc. Each
 * FakeTree is a fresh root that the readers take as a prefix, and writing a file again changes
 * what the next read returns. Missing files must give defaults rather than failures. One smoke
 * test reads the real machine with loose bounds only.
 */
#include <gtest/gtest.h>

#include "services/CPUTicks.h"
#include "services/DeviceInfo.h"
#include "services/MemoryStats.h"
#include "services/PowerInfo.h"
#include "services/VolumeInfo.h"
#include "support/FakeTree.h"

using namespace tolm::services;
using tolm::test::FakeTree;

namespace {

// Lays out one battery folder under power_supply; a null now or full leaves that energy file out,
// so cases can model a driver that lacks it.
void writeBattery(const FakeTree& tree, const char* name, const char* now, const char* full,
                  const char* status = "Discharging") {
    std::string dir = "/sys/class/power_supply/";
    dir += name;
    tree.write(dir + "/type", "Battery\n");
    tree.write(dir + "/status", std::string(status) + "\n");
    if (now) tree.write(dir + "/energy_now", std::string(now) + "\n");
    if (full) tree.write(dir + "/energy_full", std::string(full) + "\n");
}

}  // namespace

TEST(PowerInfo, BatteryPercentCases) {
    struct Case {
        const char* now;
        const char* full;
        int64_t percent;
    };
    // The rows trace rounding and the zero guard: 1 of 3 gives 33, 2 of 3 gives 67 and 1 of 2
    // gives 50, so the percentage rounds to the nearest whole number; a full of 0 makes the reader
    // return now itself, 57, instead of dividing by zero.
    for (const Case& c : {Case{"57", "100", 57}, Case{"1", "3", 33}, Case{"57", "0", 57}, Case{"2", "3", 67},
                          Case{"45000000", "50000000", 90}}) {
        FakeTree tree;
        writeBattery(tree, "BAT0", c.now, c.full);
        PowerInfo info = readPowerInfo(tree.root());
        EXPECT_TRUE(info.hasBattery);
        EXPECT_EQ(info.percent, c.percent) << c.now << " of " << c.full;
    }
    EXPECT_EQ(batteryPercent(1, 3), 33);
    EXPECT_EQ(batteryPercent(1, 2), 50);
    EXPECT_EQ(batteryPercent(57, 0), 57);
}

// With no battery of the machine's own, the reader is expected to report mains power even when the
// only mains supply says offline; a battery whose scope is Device is ignored.
TEST(PowerInfo, NoBatteryIsMainsPower) {
    FakeTree empty;  // no power_supply folder at all
    FakeTree mainsOnly;
    mainsOnly.write("/sys/class/power_supply/AC/type", "Mains\n");
    mainsOnly.write("/sys/class/power_supply/AC/online", "0\n");
    FakeTree mouseOnly;  // a peripheral's battery is not the machine's
    mouseOnly.write("/sys/class/power_supply/hidpp_battery_0/type", "Battery\n");
    mouseOnly.write("/sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
    mouseOnly.write("/sys/class/power_supply/hidpp_battery_0/capacity", "40\n");
    for (const FakeTree* tree : {&empty, &mainsOnly, &mouseOnly}) {
        PowerInfo info = readPowerInfo(tree->root());
        EXPECT_FALSE(info.hasBattery);
        EXPECT_EQ(info.percent, 0);
        EXPECT_FALSE(info.charging);
        EXPECT_TRUE(info.onAC);
    }
}

TEST(PowerInfo, ChargingAndMains) {
    FakeTree tree;
    writeBattery(tree, "BAT0", "50", "100", "Charging");
    tree.write("/sys/class/power_supply/AC/type", "Mains\n");
    tree.write("/sys/class/power_supply/AC/online", "1\n");
    PowerInfo info = readPowerInfo(tree.root());
    EXPECT_TRUE(info.charging);
    EXPECT_TRUE(info.onAC);

    FakeTree unplugged;
    writeBattery(unplugged, "BAT0", "50", "100", "Discharging");
    unplugged.write("/sys/class/power_supply/AC/type", "Mains\n");
    unplugged.write("/sys/class/power_supply/AC/online", "0\n");
    info = readPowerInfo(unplugged.root());
    EXPECT_FALSE(info.charging);
    EXPECT_FALSE(info.onAC);

    // Without energy_now and energy_full, the capacity file supplies the percentage directly.
    FakeTree percentOnly;  // a driver that gives only its own percentage
    percentOnly.write("/sys/class/power_supply/BAT1/type", "Battery\n");
    percentOnly.write("/sys/class/power_supply/BAT1/capacity", "81\n");
    info = readPowerInfo(percentOnly.root());
    EXPECT_TRUE(info.hasBattery);
    EXPECT_EQ(info.percent, 81);
    EXPECT_FALSE(info.onAC);  // no state known: not mains
}

TEST(MemoryStats, UsedIsTotalMinusAvailableAndNeverAboveTotal) {
    struct Case {
        const char* available;
        int64_t used;
    };
    // Used is MemTotal minus MemAvailable in kB, times 1024, clamped to 0..total: 16000-4000 gives
    // 12000 kB, and an available of 20000, above the total, gives 0. Wired is expected as
    // Unevictable+SUnreclaim+KernelStack+PageTables, 10+20+30+40 = 100 kB, and compressed as
    // Zswap; MemFree plays no part.
    for (const Case& c : {Case{"4000", 12000LL * 1024}, Case{"0", 16000LL * 1024}, Case{"20000", 0}}) {
        FakeTree tree;
        tree.write("/proc/meminfo", std::string("MemTotal:       16000 kB\nMemFree:         1000 kB\n"
                                                "MemAvailable:    ") +
                                        c.available +
                                        " kB\nUnevictable:       10 kB\nSUnreclaim:       20 kB\n"
                                        "KernelStack:      30 kB\nPageTables:       40 kB\n"
                                        "Zswap:            50 kB\n");
        MemoryStats stats = readMemoryStats(tree.root());
        EXPECT_EQ(stats.total, 16000LL * 1024);
        EXPECT_EQ(stats.used, c.used) << c.available;
        EXPECT_LE(stats.used, stats.total);
        EXPECT_GE(stats.free, 0);
        EXPECT_EQ(stats.free, stats.total - stats.used);
        EXPECT_EQ(stats.wired, 100 * 1024);
        EXPECT_EQ(stats.compressed, 50 * 1024);
    }
}

TEST(MissingFiles, GiveTheDefaults) {
    FakeTree tree;  // nothing in it
    MemoryStats memory = readMemoryStats(tree.root());
    EXPECT_EQ(memory.used, 0);
    EXPECT_EQ(memory.free, memory.total);
    EXPECT_EQ(memory.wired, 0);
    EXPECT_EQ(memory.compressed, 0);

    EXPECT_FALSE(readCPUTicks(tree.root()).has_value());
    // With /proc/stat absent, a sample taken after a previous reading still gives zero load and no
    // ticks to carry forward.
    CPUSample sample = sampleCPUUsage(CPUTicks{1, 1, 1, 1}, tree.root());
    EXPECT_EQ(sample.load, 0);
    EXPECT_FALSE(sample.ticks.has_value());

    DeviceInfo device = DeviceInfo::current(tree.root());
    EXPECT_EQ(device.computerName, "This computer");
    EXPECT_EQ(device.chip, "");
    EXPECT_EQ(device.modelIdentifier, "");
    EXPECT_EQ(device.osVersion, "Linux");
    EXPECT_EQ(device.cores, 1);
    EXPECT_EQ(sysctlString("kernel.hostname", tree.root()), "");

    EXPECT_FALSE(readVolumeInfo(tree.root() + "/no/such/folder").has_value());
}

TEST(CPUTicks, IdenticalReadingsGiveNoLoad) {
    FakeTree tree;
    // Only the aggregate cpu line counts. System folds in irq, softirq and steal: 30+6+7+8 = 51.
    // Idle folds in iowait: 400+50 = 450. The per-core cpu0 line and the guest columns are left
    // out.
    tree.write("/proc/stat", "cpu  100 20 30 400 50 6 7 8 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\n");
    auto first = sampleCPUUsage(std::nullopt, tree.root());
    EXPECT_EQ(first.load, 0);  // no previous reading
    ASSERT_TRUE(first.ticks.has_value());
    EXPECT_EQ(first.ticks->user, 100);
    EXPECT_EQ(first.ticks->nice, 20);
    EXPECT_EQ(first.ticks->system, 30 + 6 + 7 + 8);
    EXPECT_EQ(first.ticks->idle, 400 + 50);

    auto second = sampleCPUUsage(first.ticks, tree.root());
    EXPECT_EQ(second.load, 0);
    ASSERT_TRUE(second.ticks.has_value());

    // Between these readings user rose by 30 and idle by 70, so busy over total is 30/100 = 0.3.
    tree.write("/proc/stat", "cpu  130 20 30 470 50 6 7 8 0 0\n");
    auto third = sampleCPUUsage(second.ticks, tree.root());
    EXPECT_DOUBLE_EQ(third.load, 0.3);
    EXPECT_EQ(cpuLoad(CPUTicks{10, 0, 0, 0}, CPUTicks{5, 0, 0, 0}), 0);  // counters that went back
}

TEST(DeviceInfo, ReadsTheFakeTree) {
    FakeTree tree;
    // Two processor stanzas give two cores, and the chip comes from the model name line.
    // PRETTY_NAME is unquoted, and its escaped inner quotes are restored.
    tree.write("/proc/cpuinfo",
               "processor\t: 0\nmodel name\t: Example CPU @ 3.0GHz\n\nprocessor\t: 1\nmodel name\t: Example CPU @ "
               "3.0GHz\n");
    tree.write("/proc/meminfo", "MemTotal:       8000000 kB\nMemAvailable: 100 kB\n");
    tree.write("/proc/sys/kernel/hostname", "build-box\n");
    tree.write("/etc/os-release", "NAME=\"Example\"\nPRETTY_NAME=\"Example OS 3 (\\\"quoted\\\")\"\n");
    tree.write("/sys/class/dmi/id/product_name", "ThinkPad X1 Carbon\n");
    DeviceInfo device = DeviceInfo::current(tree.root());
    EXPECT_EQ(device.computerName, "build-box");
    EXPECT_EQ(device.chip, "Example CPU @ 3.0GHz");
    EXPECT_EQ(device.cores, 2);
    EXPECT_EQ(device.memoryBytes, 8000000LL * 1024);
    EXPECT_EQ(device.osVersion, "Example OS 3 (\"quoted\")");
    EXPECT_EQ(device.modelIdentifier, "ThinkPad X1 Carbon");

    // A single-quoted PRETTY_HOSTNAME in machine-info wins over the kernel hostname. The online
    // list 0-3,6 counts ranges inclusively, 4+1 = 5, ahead of cpuinfo. An os-release without
    // PRETTY_NAME falls back to Linux, not to NAME.
    tree.write("/etc/machine-info", "PRETTY_HOSTNAME='Ada’s laptop'\n");
    tree.write("/sys/devices/system/cpu/online", "0-3,6\n");
    tree.write("/etc/os-release", "NAME=Example\n");
    DeviceInfo named = DeviceInfo::current(tree.root());
    EXPECT_EQ(named.computerName, "Ada’s laptop");
    EXPECT_EQ(named.cores, 5);
    EXPECT_EQ(named.osVersion, "Linux");

    FakeTree board;  // no DMI: the device tree names the board
    // The explicit length keeps the trailing NUL bytes that the const char* constructor would stop
    // at, and the reader is expected to strip them.
    board.write("/proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 32));
    EXPECT_EQ(DeviceInfo::current(board.root()).modelIdentifier, "Raspberry Pi 4 Model B Rev 1.4");
}

// Reads the real machine, so it checks only bounds that hold anywhere: load within 0..1, used
// within total, and available space no more than importantAvailable, which is itself within the
// total.
TEST(MachineReadings, SmokeOnThisMachine) {
    DeviceInfo device = DeviceInfo::current();
    EXPECT_FALSE(device.computerName.empty());
    EXPECT_GE(device.cores, 1);
    EXPECT_GT(device.memoryBytes, 0);
    EXPECT_FALSE(device.osVersion.empty());

    MemoryStats memory = readMemoryStats();
    EXPECT_GT(memory.total, 0);
    EXPECT_LE(memory.used, memory.total);
    EXPECT_EQ(memory.free, memory.total - memory.used);

    auto ticks = readCPUTicks();
    ASSERT_TRUE(ticks.has_value());
    CPUSample sample = sampleCPUUsage(ticks);
    EXPECT_GE(sample.load, 0);
    EXPECT_LE(sample.load, 1);

    PowerInfo power = readPowerInfo();
    if (power.hasBattery) {
        EXPECT_GE(power.percent, 0);
    } else {
        EXPECT_TRUE(power.onAC);
    }

    auto volume = readVolumeInfo("/");
    ASSERT_TRUE(volume.has_value());
    EXPECT_GT(volume->total, 0);
    EXPECT_LE(volume->available, volume->importantAvailable);
    EXPECT_LE(volume->importantAvailable, volume->total);
}
