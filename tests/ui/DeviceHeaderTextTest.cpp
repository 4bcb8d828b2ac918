/*
 * Checks the device header text. memoryLabel rounds a byte count to whole GiB, and specLine joins
 * chip, core count, memory and system name with "  ·  ".
 */
#include "ui/DeviceHeaderText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tolm::ui {
namespace {

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// 8'053'063'680 is 7.5 × 2³⁰, so it sits exactly on the half. Amounts stay in GB even at 1024 and
// above.
TEST(DeviceHeaderText, MemoryLabelRoundsToWholeBinaryGigabytes) {
    const struct {
        std::int64_t bytes;
        const char* label;
    } cases[] = {
        {0, "0 GB"},
        {17'179'869'184, "16 GB"},
        {25'769'803'776, "24 GB"},
        {8'053'063'680, "8 GB"},            // exactly 7.5: half rounds up
        {7 * kGiB + kGiB / 2 - 1, "7 GB"},  // just below half rounds down
        {kGiB / 2 - 1, "0 GB"},
        {1024 * kGiB, "1024 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(memoryLabel(c.bytes), QString::fromUtf8(c.label)) << c.bytes;
}

TEST(DeviceHeaderText, SpecLineLeavesOutAnEmptyChip) {
    EXPECT_EQ(specLine(QString(), 8, 16 * kGiB, QStringLiteral("Debian GNU/Linux 12 (bookworm)")),
              QString::fromUtf8("8 cores  ·  16 GB  ·  Debian GNU/Linux 12 (bookworm)"));
}

// A single core is written "1 core", without the plural.
TEST(DeviceHeaderText, SpecLinePutsTheChipFirst) {
    EXPECT_EQ(specLine(QStringLiteral("AMD Ryzen 7 7840U"), 1, 0, QStringLiteral("Fedora Linux 40")),
              QString::fromUtf8("AMD Ryzen 7 7840U  ·  1 core  ·  0 GB  ·  Fedora Linux 40"));
}

// An empty chip is left out, but an empty system name is still joined, so the line ends with the
// separator.
TEST(DeviceHeaderText, SpecLineKeepsAnEmptySystemVersionAsItsLastPart) {
    EXPECT_EQ(specLine(QStringLiteral("x"), 4, 8 * kGiB, QString()), QString::fromUtf8("x  ·  4 cores  ·  8 GB  ·  "));
}

}  // namespace
}  // namespace tolm::ui
