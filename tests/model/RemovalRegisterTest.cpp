// The register of removals under way: what is busy while a removal holds
// items, what a second removal is answered, and the order of its notices.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "model/RemovalRegister.h"

using tolm::engine::ListedItem;
using tolm::engine::RemovalMode;
using tolm::model::RemovalRegister;
using tolm::model::RemovedItem;

namespace {

ListedItem listed(std::string path) { return ListedItem{std::move(path), {}}; }

// One way in: whatever holds items here has first been answered what a
// removal under way stands in the way of (claim).
template <class Register>
concept HoldsUnasked = requires(Register& removals, std::vector<ListedItem> items) {
    removals.hold(items);
};
static_assert(!HoldsUnasked<RemovalRegister>);

}  // namespace

// The three ways a path meets an item a removal holds, compared by whole
// components: the item itself and what lies inside it are busy, and a second
// removal of them is answered "already being moved" (or "deleted", when the
// removal deletes for good); a folder holding it is not busy (its figures
// stand), but a removal of it would take the item along and is refused,
// saying which item and what is done to it. "/" is never either.
TEST(RemovalRegister, TheItemAndItsInsidesAreBusyAFolderHoldingItIsRefused) {
    const struct {
        RemovalMode mode;
        std::string done;  // what the refusals say is being done
    } modes[] = {{RemovalMode::trash, "moved"}, {RemovalMode::permanent, "deleted"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.done);
        RemovalRegister removals;
        removals.claim({listed("/home/ann/.config/autostart/chat.desktop"), listed("/data/cache")}, m.mode);
        const std::string already = " is already being " + m.done + ".";
        const std::string holds = " holds chat.desktop, which is being " + m.done + ".";
        const struct {
            const char* path;
            bool busy;
            std::string refusal;  // the end of its message; "" when free to go
        } cases[] = {
            // the same item
            {"/home/ann/.config/autostart/chat.desktop", true, already},
            {"/home/ann/.config/autostart/chat.desktop/", true, already},
            {"/data/cache", true, already},
            // inside a busy item
            {"/home/ann/.config/autostart/chat.desktop/x", true, already},
            {"/data/cache/x/y", true, already},
            // holding a busy item
            {"/home/ann/.config/autostart", false, holds},
            {"/home/ann/.config", false, holds},
            {"/home/ann", false, holds},
            {"/data", false, " holds cache, which is being " + m.done + "."},
            // unrelated
            {"/home/ann/.config/autostart/chat.desktop.bak", false, ""},
            {"/home/ann/.config/auto", false, ""},
            {"/home/ann/.cache", false, ""},
            {"/data/cache-old", false, ""},
            {"/", false, ""},
            {"", false, ""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(removals.isBeingRemoved(c.path), c.busy);
            EXPECT_EQ(removals.removalOf(c.path), c.busy ? std::optional(m.mode) : std::nullopt);
            const auto refusal = removals.refusal(c.path);
            ASSERT_EQ(refusal.has_value(), !c.refusal.empty());
            if (!refusal) continue;
            EXPECT_EQ(refusal->path, c.path);
            EXPECT_EQ(refusal->result, tolm::engine::RemovalOutcome::Result::refused);
            EXPECT_EQ(refusal->error, EALREADY);
            EXPECT_EQ(refusal->message, c.path + c.refusal);
        }
    }
}

// A clean-up holds each item as it goes: one item deleted for good (a
// cache its own tool cleans) among others moved to the Trash. Where a
// moving and a deleting removal both hold a path, deleting is what is said:
// nothing of it comes back.
TEST(RemovalRegister, EachItemIsHeldAsItGoes) {
    RemovalRegister removals;
    const auto claim = removals.claim({listed("/h/.cache/yarn"), listed("/h/.npm/_cacache")},
                                      {RemovalMode::trash, RemovalMode::permanent});
    EXPECT_EQ(removals.removalOf("/h/.cache/yarn/v6"), RemovalMode::trash);
    EXPECT_EQ(removals.removalOf("/h/.npm/_cacache"), RemovalMode::permanent);
    EXPECT_EQ(removals.refusal("/h/.npm")->message, "/h/.npm holds _cacache, which is being deleted.");
    EXPECT_EQ(removals.refusal("/h/.cache/yarn")->message, "/h/.cache/yarn is already being moved.");

    removals.release(claim.ticket);
    EXPECT_EQ(removals.removalOf("/h/.npm/_cacache"), std::nullopt);

    // One clean-up moving a folder and deleting the one that holds it.
    RemovalRegister both;
    both.claim({listed("/h/.cache/yarn"), listed("/h/.cache")}, {RemovalMode::trash, RemovalMode::permanent});
    EXPECT_EQ(both.removalOf("/h/.cache/yarn"), RemovalMode::permanent);
    EXPECT_EQ(both.refusal("/h/.cache/yarn")->message, "/h/.cache/yarn is already being deleted.");
}

TEST(RemovalRegister, AHeldRootMakesNothingBusy) {
    RemovalRegister removals;
    removals.claim({listed("/")});
    for (const char* path : {"/", "/home", "/home/ann/big"}) {
        EXPECT_FALSE(removals.isBeingRemoved(path)) << path;
        EXPECT_FALSE(removals.refusal(path).has_value()) << path;
    }
}

// A removal's items in the register: what a removal under way stands in
// the way of is answered in its place, the rest is held under one ticket
// until it is released; the outcomes come back in the order given.
TEST(RemovalRegister, AClaimAnswersWhatIsInTheWayAndHoldsTheRest) {
    RemovalRegister removals;
    const auto first = removals.claim({listed("/data/big/node_modules")}).ticket;
    const auto claim = removals.claim(
        {listed("/data/src"), listed("/data/big/node_modules/pkg"), listed("/data/big"), listed("/data/docs")});
    ASSERT_EQ(claim.answered.size(), 4u);
    EXPECT_FALSE(claim.answered[0].has_value());
    ASSERT_TRUE(claim.answered[1].has_value());
    EXPECT_EQ(claim.answered[1]->message, "/data/big/node_modules/pkg is already being moved.");
    ASSERT_TRUE(claim.answered[2].has_value());
    EXPECT_EQ(claim.answered[2]->message, "/data/big holds node_modules, which is being moved.");
    EXPECT_FALSE(claim.answered[3].has_value());
    EXPECT_TRUE(removals.isBeingRemoved("/data/src/a"));
    EXPECT_TRUE(removals.isBeingRemoved("/data/docs"));

    std::vector<std::optional<std::string>> answered;
    for (const auto& answer : claim.answered) answered.push_back(answer ? std::optional(answer->path) : std::nullopt);
    EXPECT_EQ(tolm::model::inPlaceOfAnswers(answered, std::vector<std::string>{"src ran", "docs ran"}),
              (std::vector<std::string>{"src ran", "/data/big/node_modules/pkg", "/data/big", "docs ran"}));

    removals.release(claim.ticket);
    EXPECT_FALSE(removals.isBeingRemoved("/data/src"));
    removals.release(first);
    EXPECT_TRUE(removals.empty());
    // Nothing free: nothing held, nothing told.
    QSignalSpy changed(&removals, &RemovalRegister::changed);
    removals.claim({listed("/data/big")});
    const auto none = removals.claim({listed("/data/big/x"), listed("/data")});
    EXPECT_EQ(changed.count(), 1);
    removals.release(none.ticket);
    EXPECT_EQ(changed.count(), 1);
}

// Items are held until their own removal ends; what went is told before the
// items show free, so a listing is pruned before anyone sees them idle.
TEST(RemovalRegister, ReleasingTellsWhatWentThenLetsTheItemsGo) {
    RemovalRegister removals;
    QSignalSpy changed(&removals, &RemovalRegister::changed);
    std::vector<std::vector<std::string>> removed;  // the paths each removed() told
    const auto first = removals.claim({listed("/a"), listed("/b")}).ticket;
    const auto second = removals.claim({listed("/c")}).ticket;
    removals.release(removals.claim({}).ticket);  // nothing held, nothing told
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
