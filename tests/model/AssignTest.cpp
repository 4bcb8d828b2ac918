/*
 * Checks the two notifying setters through a small QObject. assign stores a value and emits its
 * signal only when the value differs, returning whether it did. replace stores the value and emits
 * on every call, even when the value is equal.
 */
#include <QObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/Assign.h"

namespace tolm::model {
namespace {

class Holder : public QObject {
    Q_OBJECT
public:
    std::optional<int> number;
    std::vector<std::string> names;
    void setNumber(std::optional<int> value) { assign(this, number, std::move(value), &Holder::numberChanged); }
    void setNames(std::vector<std::string> value) { replace(this, names, std::move(value), &Holder::namesChanged); }
signals:
    void numberChanged();
    void namesChanged();
};

TEST(Assign, NotifiesOnlyWhenTheValueDiffers) {
    Holder holder;
    QSignalSpy spy(&holder, &Holder::numberChanged);
    struct Step {
        std::optional<int> value;
        int signalsSoFar;
    };
    // Each step gives the value set and the signal count after it: repeating 1 or nullopt adds
    // nothing, while 1 to 2 and 2 to nullopt each add one.
    const Step steps[] = {{std::nullopt, 0}, {1, 1}, {1, 1}, {2, 2}, {std::nullopt, 3}, {std::nullopt, 3}};
    for (const Step& step : steps) {
        holder.setNumber(step.value);
        EXPECT_EQ(holder.number, step.value);
        EXPECT_EQ(spy.count(), step.signalsSoFar);
    }
}

TEST(Assign, ReturnsWhetherTheValueDiffered) {
    Holder holder;
    EXPECT_TRUE(assign(&holder, holder.number, 3, &Holder::numberChanged));
    EXPECT_FALSE(assign(&holder, holder.number, 3, &Holder::numberChanged));
}

TEST(Assign, ReplaceNotifiesOnEveryAssignment) {
    Holder holder;
    QSignalSpy spy(&holder, &Holder::namesChanged);
    holder.setNames({"a"});
    holder.setNames({"a"});
    EXPECT_EQ(holder.names, std::vector<std::string>{"a"});
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace
}  // namespace tolm::model

#include "AssignTest.moc"
