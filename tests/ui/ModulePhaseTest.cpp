/*
 * Checks modulePhase() against all four combinations of the two flags: before any scan it is idle
 * even while loading; afterwards loading gives scanning and otherwise results.
 */
#include "ui/ModulePhase.h"

#include <gtest/gtest.h>

namespace tolm::ui {
namespace {

TEST(ModulePhase, FollowsTheModelsScanFlags) {
    struct Case {
        bool hasScanned;
        bool loading;
        ModulePhase phase;
    };
    const Case cases[] = {
        {false, false, ModulePhase::idle},
        {false, true, ModulePhase::idle},
        {true, true, ModulePhase::scanning},
        {true, false, ModulePhase::results},
    };
    // The streamed flags identify the failing case.
    for (const Case& c : cases) EXPECT_EQ(modulePhase(c.hasScanned, c.loading), c.phase) << c.hasScanned << c.loading;
}

}  // namespace
}  // namespace tolm::ui
