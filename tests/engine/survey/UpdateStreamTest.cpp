/*
 * Checks UpdateStream: updates reach the handler until finish, the end callback and each
 * termination callback run once, and a send after the end returns false and delivers nothing. The
 * second test races four senders against finish, then checks that the handler never sees the
 * stream already finished and that a later send is not delivered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/survey/UpdateStream.h"

namespace tolm::engine {
namespace {

ScanUpdate blocked(std::int64_t n) { return ScanUpdate{ScanUpdate::Blocked{n}}; }

TEST(UpdateStreamTest, MessagesAfterTheEndAreDropped) {
    std::vector<std::int64_t> got;
    int ended = 0;
    int terminated = 0;
    UpdateStream stream([&](ScanUpdate&& u) { got.push_back(std::get<ScanUpdate::Blocked>(u.value).count); },
                        [&] { ++ended; });
    stream.setOnTermination([&] { ++terminated; });
    EXPECT_TRUE(stream.send(blocked(1)));
    stream.finish();
    // A second finish changes nothing: ended and terminated stay at 1.
    stream.finish();
    EXPECT_FALSE(stream.send(blocked(2)));
    EXPECT_EQ(got, std::vector<std::int64_t>{1});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(stream.isFinished());

    int late = 0;
    stream.setOnTermination([&] { ++late; });  // already ended: runs at once
    EXPECT_EQ(late, 1);
}

TEST(UpdateStreamTest, ManySendersAndAConcurrentEnd) {
    std::atomic<int> afterEnd{0};
    std::atomic<int> delivered{0};
    std::shared_ptr<UpdateStream> stream;
    // The handler reaches the stream through the shared_ptr, which is set before any sender thread
    // starts.
    stream = std::make_shared<UpdateStream>([&](ScanUpdate&&) {
        if (stream->isFinished()) ++afterEnd;
        ++delivered;
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) stream->send(blocked(i));
        });
    }
    std::thread ender([&] { stream->finish(); });
    for (auto& s : senders) s.join();
    ender.join();
    const int atEnd = delivered.load();
    stream->send(blocked(0));
    EXPECT_EQ(delivered.load(), atEnd);
    EXPECT_EQ(afterEnd.load(), 0);
}

}  // namespace
}  // namespace tolm::engine
