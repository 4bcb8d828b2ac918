#include "ui/WindowThreadSlice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using tolm::ui::askForShortSlices;
using tolm::ui::requestedSlice;

// On a thread of its own, so the test binary's main thread keeps its slice.
TEST(WindowThreadSlice, TheKernelKeepsTheRequestedSlice) {
    std::thread([] {
        if (requestedSlice() == 0us) GTEST_SKIP() << "this kernel reports no time slice";
        ASSERT_TRUE(askForShortSlices(1000us));
        EXPECT_EQ(requestedSlice(), 1000us);
        ASSERT_TRUE(askForShortSlices(2500us));
        EXPECT_EQ(requestedSlice(), 2500us);
    }).join();
}
