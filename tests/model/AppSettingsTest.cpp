/*
 * Checks that a new AppSettings holds the expected defaults, and that each setter emits its
 * matching change signal only when the new value differs from the stored one. A table of cases
 * runs in order against one shared settings object. A QSignalSpy is attached to the case's signal
 * after the starting value is prepared, so the count covers only the assignment under test.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

#include "model/AppSettings.h"

using namespace tolm::model;

// The constructor's argument becomes the single scan root; the other defaults are dark appearance,
// normal audience, a 14-day age filter and hard delete off.
TEST(AppSettings, StartsWithTheHomeFolderAsTheOnlyScanRoot) {
    AppSettings settings("/home/someone");
    EXPECT_EQ(settings.appearance(), AppSettings::Appearance::dark);
    EXPECT_EQ(settings.audience(), AppSettings::Audience::normal);
    EXPECT_EQ(settings.scanRoots(), std::vector<std::string>{"/home/someone"});
    EXPECT_EQ(settings.ageFilterDays(), 14);
    EXPECT_FALSE(settings.hardDeleteEnabled());
}

TEST(AppSettings, ChangeNoticesOnlyWhenTheValueDiffers) {
    AppSettings settings("/home/someone");
    struct Case {
        const char* name;
        std::function<void()> prepare;  // sets the starting value, not counted
        std::function<void()> assign;
        // Pointer to the signal member, handed to QSignalSpy so each case listens only to its own
        // notice.
        void (AppSettings::*signal)();
        int notices;
    };
    // Every case shares one settings object, so each "other" case leaves its new value behind;
    // each "same" case runs before its "other" partner, while the default is still in place.
    const Case cases[] = {
        {"appearance same", [&] {}, [&] { settings.setAppearance(AppSettings::Appearance::dark); },
         &AppSettings::appearanceChanged, 0},
        {"appearance other", [&] {}, [&] { settings.setAppearance(AppSettings::Appearance::light); },
         &AppSettings::appearanceChanged, 1},
        {"audience same", [&] {}, [&] { settings.setAudience(AppSettings::Audience::normal); },
         &AppSettings::audienceChanged, 0},
        {"audience other", [&] {}, [&] { settings.setAudience(AppSettings::Audience::developer); },
         &AppSettings::audienceChanged, 1},
        {"scan roots equal",
         [&] {
             settings.setScanRoots({"/a", "/b"});
         },
         [&] {
             // Equal contents in equal order count as no change, so no notice is expected.
             settings.setScanRoots({"/a", "/b"});
         },
         &AppSettings::scanRootsChanged, 0},
        {"scan roots reordered",
         [&] {
             settings.setScanRoots({"/a", "/b"});
         },
         [&] {
             // The elements are the same, only reordered, yet this counts as a change and emits
             // once, so order is part of the value.
             settings.setScanRoots({"/b", "/a"});
         },
         &AppSettings::scanRootsChanged, 1},
        {"age filter same", [&] {}, [&] { settings.setAgeFilterDays(14); }, &AppSettings::ageFilterDaysChanged, 0},
        {"age filter other", [&] {}, [&] { settings.setAgeFilterDays(30); }, &AppSettings::ageFilterDaysChanged, 1},
        {"hard delete same", [&] {}, [&] { settings.setHardDeleteEnabled(false); },
         &AppSettings::hardDeleteEnabledChanged, 0},
        {"hard delete other", [&] {}, [&] { settings.setHardDeleteEnabled(true); },
         &AppSettings::hardDeleteEnabledChanged, 1},
    };
    for (const Case& c : cases) {
        c.prepare();
        // The spy is made after prepare() so that setting the starting roots to {"/a", "/b"} is
        // not counted.
        QSignalSpy spy(&settings, c.signal);
        c.assign();
        EXPECT_EQ(spy.count(), c.notices) << c.name;
    }
    // The final state is what the last differing assignments left: the reordered roots and the
    // 30-day filter.
    EXPECT_EQ(settings.scanRoots(), (std::vector<std::string>{"/b", "/a"}));
    EXPECT_EQ(settings.ageFilterDays(), 30);
}
