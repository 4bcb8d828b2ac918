// The register of removals under way: what is busy while a removal holds
// items, what a second removal is answered, and the order of its notices.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "model/RemovalRegister.h"

using tolm::engine::ListedItem;
using tolm::model::RemovalRegister;
using tolm::model::RemovedItem;

namespace {

ListedItem listed(std::string path) { return ListedItem{std::move(path), {}}; }

}  // namespace

// Busy: the item, what lies inside it and every folder holding it, by whole
// path components; "/" never, whatever is held.
TEST(RemovalRegister, AnItemItsInsidesAndTheFoldersHoldingItAreBusy) {
    RemovalRegister removals;
    removals.hold({listed("/home/ann/big/node_modules")});
    const struct {
        const char* path;
        bool busy;
    } cases[] = {
        {"/home/ann/big/node_modules", true},
        {"/home/ann/big/node_modules/pkg/a.js", true},
        {"/home/ann/big/node_modules/", true},
        {"/home/ann/big", true},
        {"/home/ann", true},
        {"/home/ann/big/node_modules.bak", false},
        {"/home/ann/big/src", false},
        {"/home/ann/bigger", false},
        {"/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(removals.isBeingRemoved(c.path), c.busy) << c.path;
}

TEST(RemovalRegister, AHeldRootMakesNothingBusy) {
    RemovalRegister removals;
    removals.hold({listed("/")});
    for (const char* path : {"/", "/home", "/home/ann/big"}) EXPECT_FALSE(removals.isBeingRemoved(path)) << path;
    EXPECT_FALSE(removals.alreadyBeingMoved("/home").has_value());
}

// A second removal of the item, of something inside it or of a folder
// holding it is refused with one line; another item is free to go.
TEST(RemovalRegister, ASecondRemovalIsAnsweredAlreadyBeingMoved) {
    RemovalRegister removals;
    removals.hold({listed("/data/big/node_modules"), listed("/data/cache")});
    for (const char* path : {"/data/big/node_modules", "/data/big", "/data/cache/x"}) {
        SCOPED_TRACE(path);
        const auto refusal = removals.alreadyBeingMoved(path);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->path, path);
        EXPECT_EQ(refusal->result, tolm::engine::RemovalOutcome::Result::refused);
        EXPECT_EQ(refusal->error, EALREADY);
        EXPECT_EQ(refusal->message, std::string(path) + " is already being moved.");
    }
    EXPECT_FALSE(removals.alreadyBeingMoved("/data/src").has_value());
}

// Items are held until their own removal ends; what went is told before the
// items show free, so a listing is pruned before anyone sees them idle.
TEST(RemovalRegister, ReleasingTellsWhatWentThenLetsTheItemsGo) {
    RemovalRegister removals;
    QSignalSpy changed(&removals, &RemovalRegister::changed);
    std::vector<std::vector<std::string>> removed;  // the paths each removed() told
    const auto first = removals.hold({listed("/a"), listed("/b")});
    const auto second = removals.hold({listed("/c")});
    removals.release(removals.hold({}));  // nothing held, nothing told
    EXPECT_EQ(changed.count(), 2);

    std::vector<std::string> order;
    QObject::connect(&removals, &RemovalRegister::removed, [&](const std::vector<RemovedItem>& went) {
        order.push_back("removed");
        EXPECT_TRUE(removals.isBeingRemoved("/a"));
        removed.emplace_back();
        for (const RemovedItem& item : went) removed.back().push_back(item.listed.path);
    });
    QObject::connect(&removals, &RemovalRegister::changed, [&] { order.push_back("changed"); });
    removals.release(first, {{listed("/a")}});
    EXPECT_EQ(order, (std::vector<std::string>{"removed", "changed"}));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front(), std::vector<std::string>{"/a"});
    EXPECT_FALSE(removals.isBeingRemoved("/a"));
    EXPECT_TRUE(removals.isBeingRemoved("/c"));

    removals.release(second);  // nothing went: no removed()
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_TRUE(removals.empty());
    removals.release(second);  // once only
    EXPECT_EQ(changed.count(), 4);
}
