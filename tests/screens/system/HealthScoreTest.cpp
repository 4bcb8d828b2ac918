/*
 * Checks healthScore, healthGrade and the words and colours for each grade. Expected scores are
 * written as earned over available weight. The cases fit weights of disk 0.5, memory 0.3, CPU 0.1
 * and battery 0.1; each reading earns all, 0.6 or 0.3 of its weight by band, and disk also has a
 * last band at 0.05. A missing volume or battery drops its weight from the denominator.
 */
#include <gtest/gtest.h>

#include <optional>

#include "screens/system/HealthScore.h"
#include "ui/Contrast.h"
#include "ui/TolmTheme.h"

using namespace tolm::screens;
using tolm::services::MemoryStats;
using tolm::services::PowerInfo;
using tolm::services::VolumeInfo;

namespace {

// A volume of 1,000 bytes with usedPercent of it in use.
std::optional<VolumeInfo> volumeUsed(int usedPercent) {
    // Both of the last two fields get 1000 − 10×usedPercent, so 80 leaves 200 of 1,000.
    return VolumeInfo{1000, 1000 - usedPercent * 10, 1000 - usedPercent * 10};
}

// usedPercent 75 gives used 750 and free 250 of 1,000.
MemoryStats memoryUsed(int usedPercent) {
    MemoryStats memory;
    memory.total = 1000;
    memory.used = usedPercent * 10;
    memory.free = memory.total - memory.used;
    return memory;
}

// On battery, not on AC, at the given charge.
PowerInfo battery(int percent) {
    PowerInfo power;
    power.hasBattery = true;
    power.percent = percent;
    power.onAC = false;
    return power;
}

}  // namespace

TEST(HealthScore, Examples) {
    struct Case {
        const char* name;
        HealthReadings readings;
        double score;
        HealthGrade grade;
    };
    // A default PowerInfo counts as having no battery: the expected denominators leave out
    // battery's 0.1.
    const PowerInfo none;
    for (const Case& c : {
             // Case "memory 75 %" shows the arithmetic: disk 0.5 + memory 0.3×0.6 + CPU 0.1 = 0.78
             // over 0.9. The "all last bands" case gives 0.025 + 0.09 + 0.03 + 0.03 = 0.175.
             Case{"all first bands", {volumeUsed(10), memoryUsed(10), 0.1, battery(90)}, 1.0, HealthGrade::excellent},
             Case{"all first bands, no volume, no battery",
                  {std::nullopt, memoryUsed(10), 0.1, none},
                  1.0,
                  HealthGrade::excellent},
             Case{"disk 80 %", {volumeUsed(80), memoryUsed(50), 0.1, none}, 0.7 / 0.9, HealthGrade::good},
             Case{"memory 75 %", {volumeUsed(50), memoryUsed(75), 0.2, none}, 0.78 / 0.9, HealthGrade::excellent},
             Case{"all last bands", {volumeUsed(98), memoryUsed(95), 0.95, battery(10)}, 0.175, HealthGrade::critical},
             Case{"lowest without volume and battery",
                  {std::nullopt, memoryUsed(95), 0.95, none},
                  0.3,
                  HealthGrade::attention},
             Case{"disk third band", {volumeUsed(95), memoryUsed(10), 0.1, none}, 0.55 / 0.9, HealthGrade::fair},
             Case{"cpu middle band", {std::nullopt, memoryUsed(10), 0.8, none}, 0.36 / 0.4, HealthGrade::excellent},
         }) {
        const double score = healthScore(c.readings);
        EXPECT_NEAR(score, c.score, 1e-9) << c.name;
        EXPECT_EQ(healthGrade(score), c.grade) << c.name;
    }
}

TEST(HealthScore, BandEdges) {
    struct Case {
        const char* name;
        HealthReadings readings;
        double score;
    };
    const PowerInfo none;
    VolumeInfo empty{0, 0, 0};
    VolumeInfo overfull{1000, 2000, 2000};  // more available than the total: counts as 0 used
    MemoryStats noMemory;
    for (const Case& c : {
             // Battery 40 % earns 0.06 and battery 15 % earns 0.03, each over 0.5 (memory, CPU and
             // battery).
             Case{"battery 41 %", {std::nullopt, memoryUsed(10), 0, battery(41)}, 0.5 / 0.5},
             Case{"battery 40 %", {std::nullopt, memoryUsed(10), 0, battery(40)}, 0.46 / 0.5},
             Case{"battery 16 %", {std::nullopt, memoryUsed(10), 0, battery(16)}, 0.46 / 0.5},
             Case{"battery 15 %", {std::nullopt, memoryUsed(10), 0, battery(15)}, 0.43 / 0.5},
             Case{"volume total 0 is missing", {empty, memoryUsed(10), 0, none}, 1.0},
             Case{"available above total", {overfull, memoryUsed(10), 0, none}, 1.0},
             Case{"memory total 0 earns full credit", {std::nullopt, noMemory, 0.95, none}, 0.33 / 0.4},
             Case{"memory exactly 0.7", {std::nullopt, memoryUsed(70), 0, none}, 0.28 / 0.4},
             Case{"memory exactly 0.9", {std::nullopt, memoryUsed(90), 0, none}, 0.19 / 0.4},
             Case{"disk exactly 0.75", {volumeUsed(75), memoryUsed(10), 0, none}, 0.7 / 0.9},
             Case{"disk exactly 0.9", {volumeUsed(90), memoryUsed(10), 0, none}, 0.55 / 0.9},
             Case{"disk exactly 0.97", {volumeUsed(97), memoryUsed(10), 0, none}, 0.425 / 0.9},
             Case{"cpu exactly 0.7", {std::nullopt, memoryUsed(10), 0.7, none}, 0.36 / 0.4},
             Case{"cpu exactly 0.9", {std::nullopt, memoryUsed(10), 0.9, none}, 0.33 / 0.4},
         }) {
        // Each edge value already falls in the lower band. For example, disk exactly 0.9 earns
        // 0.5×0.3 = 0.15, giving 0.55 over 0.9 with memory and CPU full.
        EXPECT_NEAR(healthScore(c.readings), c.score, 1e-9) << c.name;
    }
}

TEST(HealthScore, GradesAndTheirWords) {
    struct Case {
        double score;
        HealthGrade grade;
    };
    for (const Case& c :
         {Case{1.0, HealthGrade::excellent}, Case{0.85, HealthGrade::excellent}, Case{0.8499, HealthGrade::good},
          Case{0.7, HealthGrade::good}, Case{0.6999, HealthGrade::fair}, Case{0.5, HealthGrade::fair},
          Case{0.4999, HealthGrade::attention}, Case{0.3, HealthGrade::attention}, Case{0.2999, HealthGrade::critical},
          Case{0.0, HealthGrade::critical}}) {
        // Grades step down at 0.85, 0.7, 0.5 and 0.3, each bound inclusive. The message for a
        // score must equal the message for its grade.
        EXPECT_EQ(healthGrade(c.score), c.grade) << c.score;
        EXPECT_EQ(healthMessage(c.score), healthMessage(c.grade));
    }

    struct Words {
        HealthGrade grade;
        const char* label;
        const char* color;
        const char* verdict;
    };
    // Grades are numbered 0 to 4 in kHealthGrades order, and raw values outside that range give
    // nullopt.
    int raw = 0;
    for (const Words& w : {
             Words{HealthGrade::excellent, "Excellent", "#5bc8fa", "Everything looks great \u2014 plenty of headroom."},
             Words{HealthGrade::good, "Good", "#2fd3a5", "Your computer is in good shape."},
             Words{HealthGrade::fair, "Fair", "#f5c84b", "A cleanup would help free things up."},
             Words{HealthGrade::attention, "Requires Attention", "#f5a623", "Worth reclaiming space and easing load."},
             Words{HealthGrade::critical, "Critical", "#ff5a4d", "Low on resources \u2014 clean up soon."},
         }) {
        EXPECT_EQ(kHealthGrades[static_cast<size_t>(raw)], w.grade);
        EXPECT_EQ(rawValue(w.grade), raw);
        EXPECT_EQ(healthGradeFromRawValue(raw), w.grade);
        EXPECT_EQ(gradeLabel(w.grade), QString::fromUtf8(w.label));
        EXPECT_EQ(gradeColor(w.grade).name(), QString::fromUtf8(w.color));
        EXPECT_EQ(gradeColor(w.grade).alphaF(), 1.0);
        EXPECT_EQ(healthMessage(w.grade), QString::fromUtf8(w.verdict));
        ++raw;
    }
    EXPECT_EQ(healthGradeFromRawValue(-1), std::nullopt);
    EXPECT_EQ(healthGradeFromRawValue(5), std::nullopt);
}

// A grade word's colour reads on every ground of the palette it is shown in,
// in its grade's hue: deepened in the light palette, as it is in the dark one.
TEST(HealthScore, GradeWordsReadInEitherPalette) {
    using tolm::ui::TolmTheme;
    // The dark palette keeps each grade's base colour unchanged. In both palettes the hue stays
    // within 0.01 of the base, and contrast on all four grounds is at least kTextContrast.
    for (const HealthGrade grade : kHealthGrades) {
        EXPECT_EQ(gradeColor(grade, TolmTheme::dark()), gradeColor(grade)) << gradeLabel(grade).toStdString();
        for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
            const QColor word = gradeColor(grade, theme);
            EXPECT_NEAR(word.hsvHueF(), gradeColor(grade).hsvHueF(), 0.01) << gradeLabel(grade).toStdString();
            for (const QColor& ground : {theme.ground, theme.groundHi, theme.surface, theme.surfaceHi}) {
                EXPECT_GE(tolm::ui::contrastRatio(word, ground), tolm::ui::kTextContrast)
                    << gradeLabel(grade).toStdString();
            }
        }
    }
}
