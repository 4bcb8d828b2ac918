// What an eye sees of every badge, tag, Health grade word and ticked box, in
// both palettes: the real widgets (or the painter a list row calls) rendered
// offscreen at their own size, the text pixel farthest from the badge's own
// fill measured against that fill, and a ticked box's fill against its row,
// both read from the pixels.

#include "screens/ContrastAudit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/DevCleanupModel.h"
#include "model/HealthModel.h"
#include "model/MaintenanceModel.h"
#include "model/ModelTestSupport.h"
#include "model/ModuleModels.h"
#include "model/SnapshotModel.h"
#include "model/ToQString.h"
#include "screens/manage/DuplicateGroupList.h"
#include "screens/reclaim/DevCleanupView.h"
#include "screens/reclaim/DevListModel.h"
#include "screens/reclaim/DevRowDelegate.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/survey/ExplanationSheet.h"
#include "screens/system/HealthScore.h"
#include "screens/system/HealthView.h"
#include "screens/system/SystemView.h"
#include "support/LocalSnapshots.h"
#include "support/ModelTestAccess.h"
#include "support/ReclaimFixtures.h"
#include "support/RecordingRevealer.h"
#include "support/Screenshot.h"
#include "support/TempHome.h"
#include "ui/Contrast.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/FadingLabel.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/TickBox.h"

using tolm::model::DevCleanupModelTestAccess;

using tolm::model::AppModelTestAccess;

namespace tolm::screens {
namespace {

using test::ContrastCheck;
using Measure = ContrastCheck::Measure;

QString paletteName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }
ui::TolmTheme themeFor(bool dark) { return dark ? ui::TolmTheme::dark() : ui::TolmTheme::light(); }

// A ticked row's faint accent wash, as the Reclaim checklist and the Lens lay it.
QColor tickedRow(const ui::TolmTheme& theme) {
    // Lays the accent at a tenth of its opacity onto the surface, so the Strip fills with one
    // opaque colour, and the ring read around a painted box gets the same colour a ticked row
    // shows.
    QColor wash = theme.accent;
    wash.setAlphaF(0.1f);
    return ui::composited(wash, theme.surface);
}

// The measures taken at the window's own size (the seen ones of `root` and
// `extra`): one line per check that falls short, and every ratio printed.
QString seenFailures(QWidget& root, const QString& context, const std::vector<ContrastCheck>& extra = {}) {
    // Only the seen measures of the widget tree are kept, because the one render here is at the
    // window's own size; the drawn measures need the four-times render that auditContrast makes.
    // The `extra` checks are appended unfiltered, so callers hand in only seen ones.
    std::vector<ContrastCheck> checks;
    for (const ContrastCheck& check : test::contrastChecks(root)) {
        if (check.measure == Measure::seenText || check.measure == Measure::seenFill) checks.push_back(check);
    }
    checks.insert(checks.end(), extra.begin(), extra.end());
    // Guards against a pass with nothing measured: if the tree held no badge, tag, fading label or
    // ticked box and no extra area was given, the empty failure text would otherwise read as
    // success.
    EXPECT_FALSE(checks.empty()) << context.toStdString();
    // A render at scale 1, so the areas' logical pixels are the image's pixels: the thin strokes
    // of small text show as light as an eye sees them.
    const QImage shot = test::renderedAt(root, 1);
    QString failures;
    for (const ContrastCheck& check : checks) {
        const double ratio = test::measuredContrast(shot, check);
        // Every ratio is printed, passing ones too, so the test log shows how close each check
        // came to its threshold.
        std::printf("seen: %s: %s %.2f:1\n", qPrintable(context), qPrintable(check.what), ratio);
        // The tiny allowance lets a ratio that equals the threshold up to floating rounding pass:
        // 4.4999999999 against 4.5 is not reported.
        if (ratio + 1e-9 < check.needed) {
            // One line per shortfall, for example "contrast-duplicates-dark: keep tag reads
            // 3.87:1, needs 4.5:1", with the measured ratio at two decimals and the needed one at
            // one.
            failures += QStringLiteral("%1: %2 reads %3:1, needs %4:1\n")
                            .arg(context, check.what)
                            .arg(ratio, 0, 'f', 2)
                            .arg(check.needed, 0, 'f', 1);
        }
    }
    // Empty when every check passes, which is what each test compares against "".
    return failures;
}

// A strip of one palette colour holding a row of widgets, and painting over
// itself whatever a list row would paint.
class Strip : public QWidget {
public:
    using Ground = std::function<QColor(const ui::TolmTheme&)>;
    using Paint = std::function<void(QPainter&, const ui::TolmTheme&)>;

    // The layout is parented to the strip, so the strip owns it; the margins put the first widget
    // 16 pixels in. At the minimum height of 44 pixels, a 16-pixel box at y 14 sits centred, as
    // (44 − 16) / 2 = 14.
    explicit Strip(Ground ground, Paint paint = {}) : m_ground(std::move(ground)), m_paint(std::move(paint)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        setMinimumHeight(44);
    }
    // The cast holds because the constructor always installs a QHBoxLayout and nothing replaces
    // it; the added widget is reparented to the strip.
    void add(QWidget* widget) { static_cast<QHBoxLayout*>(layout())->addWidget(widget); }
    // Call once after the last add: the stretch keeps the widgets at their natural widths on the
    // left, and a widget added after it would land to its right.
    void finish() { static_cast<QHBoxLayout*>(layout())->addStretch(1); }

protected:
    // The theme is read at paint time, so a palette applied to the window after the strip was
    // built still decides the ground. The ground is filled first and the extra painting goes over
    // it; child widgets paint after their parent, so they end up on top of both.
    void paintEvent(QPaintEvent*) override {
        const ui::TolmTheme theme = ui::themeOf(this);
        QPainter p(this);
        p.fillRect(rect(), m_ground(theme));
        if (m_paint) m_paint(p, theme);
    }

private:
    // Picks the strip's fill colour from the current theme; always called, so it must be set.
    Ground m_ground;
    // Optional painting over the ground, standing in for what a list row paints itself; an empty
    // function means none.
    Paint m_paint;
};

// A plain function, so it converts to Strip::Ground directly, as TickedBoxesStandOutFromTheirRow
// passes it.
QColor surfaceOf(const ui::TolmTheme& theme) { return theme.surface; }

// A window of strips, one above the other.
struct Board {
    // Declared before `column` on purpose: members are initialised in declaration order, and the
    // column's initialiser needs the window to exist already.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Parented to the window, so the window owns the layout and, through it, every strip added.
    QVBoxLayout* column = new QVBoxLayout(window.get());

    Board() {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    // The strip is owned by the window once added to the column; the returned pointer stays valid
    // as long as the Board.
    Strip* strip(Strip::Ground ground, Strip::Paint paint = {}) {
        auto* s = new Strip(std::move(ground), std::move(paint));
        column->addWidget(s);
        return s;
    }
    // Shown in `dark`'s palette, laid out, the painted areas then in place.
    void show(bool dark, QSize size) {
        // The trailing stretch keeps the strips stacked at the top at their own heights; each call
        // adds another, so call show once, after the last strip.
        column->addStretch(1);
        ui::applyTheme(window.get(), themeFor(dark));
        window->resize(size);
        window->show();
        // Once the window is exposed its layout has run, so mapTo and renders give the positions
        // the checks need.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

// The explanation sheet's badge, on the sheet's own ground.
TEST(ContrastAuditTest, ExplanationSheetBadgeReadsOnItsOwnFill) {
    // One temporary home serves every sheet; each folder path is built under it, giving a sheet
    // for three kinds of folder in both palettes.
    const std::string home = test::tempHome();
    for (const bool dark : {true, false}) {
        for (const char* folder : {"/p/__pycache__", "/p/node_modules", "/p/.venv"}) {
            QWidget window;
            ui::applyTheme(&window, themeFor(dark));
            window.resize(640, 480);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // The sheet is parented to the window, so it is destroyed with it at the end of each
            // pass.
            ExplanationSheet* sheet = openExplanationSheet(home + folder, home, &window);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
            EXPECT_EQ(
                seenFailures(*sheet, QStringLiteral("explanation-") + folder + '-' + paletteName(dark)).toStdString(),
                "");
            // Closes the sheet before its parent window goes out of scope.
            sheet->reject();
        }
    }
}

// Duplicates' "keep" and "dup" tags, where the cards paint them.
TEST(ContrastAuditTest, DuplicatesTagsReadOnTheirOwnFill) {
    for (const bool dark : {true, false}) {
        // A fresh list per palette, so nothing painted in one palette's run carries into the
        // other.
        DuplicateGroupList list;
        ui::applyTheme(&list, themeFor(dark));
        list.resize(700, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        model::DuplicateGroup group;
        group.hash = "h";
        // A single group of two copies gives exactly two rows: the first carries the "keep" tag,
        // the second the "dup" tag.
        group.size = 3'000'000;
        for (const char* path : {"/home/u/Exports/render.mov", "/home/u/Downloads/render (1).mov"})
            group.copies.push_back({path, {}, {}});
        list.setGroups({group});
        // Lets the list lay out its new group before tagRect is asked where row 0 and row 1 paint
        // their tags.
        QCoreApplication::processEvents();
        std::vector<ContrastCheck> tags;
        // tagRect answers in the viewport's coordinates, and the checks must be in the list's own,
        // so every rect is shifted by the viewport's offset inside the list.
        const QPoint offset = list.viewport()->mapTo(&list, QPoint(0, 0));
        for (int row = 0; row < 2; ++row) {
            tags.push_back({row == 0 ? QStringLiteral("keep tag") : QStringLiteral("dup tag"),
                            list.tagRect(0, row).translated(offset), ui::kTextContrast, std::nullopt,
                            Measure::seenText});
        }
        const QString name = QStringLiteral("contrast-duplicates-") + paletteName(dark);
        EXPECT_FALSE(test::saveScreenshot(&list, name).isEmpty());
        EXPECT_EQ(seenFailures(list, name, tags).toStdString(), "");
    }
}

// Where a list row painted a badge: the bounding box of the largest patch
// of pixels inside `within` that show the badge's wash, `opacity` of `color`,
// over `ground` (unset: the row's own ground, read on its top line in the
// same column). The painter rounds a translucent fill: two levels a channel
// either way.
QRect washArea(const QImage& shot, const QRect& within, const QColor& color, double opacity,
               std::optional<QColor> ground = std::nullopt) {
    // Clipped to the image, so the pixel reads below never leave it. Fewer than two rows leaves
    // nothing to scan, since the top row serves only as ground.
    const QRect inside = within.intersected(shot.rect());
    if (inside.height() < 2) return {};
    // A pixel shows the wash when each of its channels is within 2 levels of the wash composited
    // on the ground. Without a given ground, the ground is the pixel at the top of the same
    // column, so a row of varying ground is matched column by column. Alpha is not compared.
    const auto shows = [&](int x, int y) {
        QColor wash = color;
        wash.setAlphaF(static_cast<float>(opacity));
        const QColor expected = ui::composited(wash, ground.value_or(shot.pixelColor(x, inside.top())));
        const QRgb pixel = shot.pixel(x, y);
        return std::abs(qRed(pixel) - expected.red()) <= 2 && std::abs(qGreen(pixel) - expected.green()) <= 2 &&
               std::abs(qBlue(pixel) - expected.blue()) <= 2;
    };
    // Patches of neighbouring pixels that show it (the row's top line is the
    // ground itself, and a plain ground under a faint wash can match it).
    std::vector<int> patch(static_cast<std::size_t>(inside.width() * inside.height()), -1);
    // Row-major index from image coordinates; only called for points inside `inside`.
    const auto at = [&](int x, int y) -> int& {
        return patch[static_cast<std::size_t>((y - inside.top()) * inside.width() + (x - inside.left()))];
    };
    QRect best;
    int bestSize = 0;
    int patches = 0;
    // Scanning starts one row below the top, because that top row is the reference ground and
    // would match a faint wash.
    for (int y = inside.top() + 1; y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (at(x, y) >= 0 || !shows(x, y)) continue;
            QRect box;
            int size = 0;
            // Flood fill with an explicit stack instead of recursion, so a large patch cannot run
            // the call stack out.
            std::vector<QPoint> todo{{x, y}};
            // Marked when pushed rather than when popped, so no pixel enters the stack twice.
            at(x, y) = patches;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                // The bounding box grows by each pixel taken, giving the rectangle of the patch
                // however ragged its shape.
                box |= QRect(p, QSize(1, 1));
                ++size;
                // Four neighbours only, so patches touching only at a corner stay apart.
                for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    // The top row is excluded here too, matching the scan's start.
                    if (next.y() <= inside.top() || !inside.contains(next) || at(next.x(), next.y()) >= 0 ||
                        !shows(next.x(), next.y())) {
                        continue;
                    }
                    at(next.x(), next.y()) = patches;
                    todo.push_back(next);
                }
            }
            ++patches;
            // Strictly larger wins, so of two equal patches the first found, the upper one or else
            // the left one, is kept.
            if (size > bestSize) {
                bestSize = size;
                best = box;
            }
        }
    }
    // An empty rect when no pixel matched; the caller's height check then fails.
    return best;
}

// The Reclaim screen in both modes: the checklist's badges on plain and
// ticked rows and its ticked boxes; the Developer rows' painted badges, tool
// tags and ticked boxes.
class ReclaimRowsTest : public model::test::FreshDataHome {};

TEST_F(ReclaimRowsTest, BadgesAndTickedBoxesOfBothModesRead) {
    const std::string home = test::tempHome();
    // Every item is 40 MB and last modified sixty days ago; only the path, category and safety
    // differ.
    const auto item = [&home](const std::string& folder, const std::string& category, engine::ReclaimSafety safety) {
        engine::Reclaimable r = test::trashItem(home + folder, category);
        r.size = 40'000'000;
        r.safety = safety;
        r.lastModified = std::chrono::system_clock::now() - std::chrono::hours(24 * 60);
        return r;
    };
    engine::Reclaimable npm = item("/.npm/_cacache", "npm_cache", engine::ReclaimSafety::safe);
    // The only item with a command as its method, so exactly one developer row carries a tool tag.
    npm.method = engine::ReclaimMethod::command("npm", {"cache", "clean", "--force"});
    model::AppModel app(model::test::inertBackend());
    // Four items in four categories (safe, regenerates, review, and npm's safe), which gives the
    // four header rows whose badges are counted below.
    AppModelTestAccess::setReclaimables(app,
                                        {item("/p/__pycache__", "python_pycache", engine::ReclaimSafety::safe),
                                         item("/web/node_modules", "node_modules", engine::ReclaimSafety::regenerates),
                                         item("/py/.venv", "python_venv", engine::ReclaimSafety::review), npm});
    AppModelTestAccess::setScanPhase(app, model::AppModel::ScanPhase::finished);
    // A cleanup backend that reclaims nothing and sees no processes, so no part of the test runs
    // anything.
    model::DevCleanupModel cleanup(model::DevCleanupModel::Backend::system(
        [](bool) { return model::ReclaimCleanup(); }, app.trashFigures(),
        [] { return engine::ProcessSnapshot(std::vector<engine::ProcessEntry>{}); }));
    // Both screens list the app's reclaimables. The lambda keeps a reference to `app`, which is
    // declared before `cleanup` and so outlives it.
    DevCleanupModelTestAccess::setItemSource(cleanup,
                                             [&app]() -> const model::ReclaimItems& { return app.reclaimables(); });
    for (const bool dark : {true, false}) {
        const ui::TolmTheme theme = themeFor(dark);
        // Reset in each pass, because the previous palette's pass ended in developer mode.
        app.settings().setAudience(model::AppSettings::Audience::normal);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new DevCleanupView(app, cleanup);
        layout->addWidget(view);
        ui::applyTheme(&window, theme);
        window.resize(1000, 680);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QString normal = QStringLiteral("contrast-reclaim-normal-") + paletteName(dark);
        EXPECT_FALSE(test::saveScreenshot(&window, normal).isEmpty());
        EXPECT_EQ(seenFailures(window, normal).toStdString(), "");

        // Switching audience turns the same view into its developer list; the normal-mode checks
        // above have already run.
        app.settings().setAudience(model::AppSettings::Audience::developer);
        view->model().setAgeDays(0);
        DevListModel& rows = *view->developerMode()->listModel();
        // Every group is expanded, so item rows, and with them the tool tags and item boxes, are
        // in the list.
        for (const auto& group : rows.groups()) rows.toggleExpanded(model::toQString(group.category->id));
        QCoreApplication::processEvents();
        const QString developer = QStringLiteral("contrast-reclaim-developer-") + paletteName(dark);
        EXPECT_FALSE(test::saveScreenshot(&window, developer).isEmpty());
        QListView& list = *view->developerMode()->list();
        // The rows' visual rects are in the viewport's coordinates; this offset carries them into
        // the window's, where both the render and the checks live.
        const QPoint offset = list.viewport()->mapTo(&window, QPoint());
        // Used only to find the painted washes; seenFailures makes its own render of the same
        // window.
        const QImage shot = test::renderedAt(window, 1);
        std::vector<ContrastCheck> painted;
        int badges = 0;
        int tools = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row);
            const QRect rect = list.visualRect(index);
            const bool header = index.data(DevListModel::isHeaderRole).toBool();
            // Ticked rows get a fill check: the commonest colour inside the box against the
            // commonest colour 2 pixels outside it.
            if (index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked) {
                painted.push_back({QStringLiteral("ticked box of row %1").arg(row),
                                   DevRowDelegate::checkRect(rect, header, row == 0).translated(offset),
                                   ui::kOutlineContrast, 2, Measure::seenFill});
            }
            const engine::ReclaimSafety safety = rows.group(index).category->safety;
            const engine::Reclaimable* shown = rows.item(index);
            // Item rows are dereferenced only in the else branch; header rows check only the
            // safety badge.
            if (header) {
                const QRect area =
                    washArea(shot, rect.translated(offset), ui::SafetyBadge::fixedColor(safety), 0.22, theme.surface);
                // A patch under 10 pixels tall is too short to be a badge holding text; the check
                // stops a stray match from being measured as one.
                EXPECT_GE(area.height(), 10) << "the badge of row " << row;
                ++badges;
                painted.push_back({QStringLiteral("badge \"%1\"").arg(model::toQString(engine::rawValue(safety))), area,
                                   ui::kTextContrast, std::nullopt, Measure::seenText});
            } else if (shown->method.isCommand()) {
                // The tool tag is a 25 % sand wash, and its ground is read from the row's top
                // line, since the row may be plain or ticked.
                const QRect area = washArea(shot, rect.translated(offset), ui::paletteSand(), 0.25);
                EXPECT_GE(area.height(), 10) << "the tool tag of row " << row;
                ++tools;
                painted.push_back({QStringLiteral("tool tag \"%1\"").arg(QString::fromStdString(shown->method.label())),
                                   area, ui::kTextContrast, std::nullopt, Measure::seenText});
            }
        }
        // One badge per header, and the four categories make four headers.
        EXPECT_EQ(badges, 4) << "a badge on every header";
        EXPECT_EQ(tools, 1) << "npm's tool tag";
        EXPECT_EQ(seenFailures(window, developer, painted).toStdString(), "");
    }
}

// Lists a fixed set of snapshots; runs nothing.
class ListedSnapshots final : public services::SnapshotSource {
public:
    // Always the same two snapshots, marked available, so the System screen has exactly two rows,
    // each with a kind tag.
    services::SnapshotList list(const std::string&) const override {
        services::SnapshotList listed;
        listed.available = true;
        listed.snapshots = {test::snapshot("2", true, true, 4), test::snapshot("4", true, false, 1)};
        return listed;
    }
    // Fixed strings: the model can build its commands, but none of them is ever run.
    std::string thinLine(int64_t, int, const std::string&) const override { return "thin"; }
    std::string deleteLine(const services::LocalSnapshot& s) const override { return "delete " + s.name; }
};

// The System screen's snapshot kind tags ("OS update", "Timeline").
TEST(ContrastAuditTest, SnapshotKindTagsReadOnTheirOwnFill) {
    model::AppModel app(model::test::inertBackend());
    AppModelTestAccess::setVolume(app, services::VolumeInfo{500'000'000'000, 120'000'000'000, 126'000'000'000});
    AppModelTestAccess::setScanPhase(app, model::AppModel::ScanPhase::finished);
    // The listed source above and a fake admin runner, so listing and any admin step stay in
    // memory.
    model::SnapshotModel snapshots(
        model::SnapshotServices{std::make_shared<ListedSnapshots>(), test::FakeAdmin().runner()});
    test::RecordingRevealer revealer;
    for (const bool dark : {true, false}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new SystemView(app, snapshots, revealer);
        layout->addWidget(view);
        ui::applyTheme(&window, themeFor(dark));
        window.resize(1000, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // One kind tag a row (Tag has no meta-object of its own: a dynamic cast tells it).
        const auto tags = [&window] {
            const QList<QWidget*> all = window.findChildren<QWidget*>();
            // Counts every widget that is a Tag, including ones nested inside other widgets.
            return std::count_if(all.begin(), all.end(), [](QWidget* w) { return dynamic_cast<ui::Tag*>(w); });
        };
        // Waits up to five seconds until both snapshot rows show their tag, so the audit never
        // runs on a half-filled list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tags() == 2; }, 5000));
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("contrast-snapshot-tags-") + paletteName(dark);
        EXPECT_EQ(seenFailures(window, name).toStdString(), "");
    }
}

// A ticked box stands out from its row, beside the Reclaim screen's: Qt's
// check box as the application styles it on a card (the Privacy rows), and
// the box the Lens rows paint in the accent on a ticked row.
TEST(ContrastAuditTest, TickedBoxesStandOutFromTheirRow) {
    for (const bool dark : {true, false}) {
        Board board;
        Strip* card = board.strip(surfaceOf);
        // A real ticked QCheckBox on a surface strip, as the Privacy cards show it; contrastChecks
        // finds it and adds its own seen fill check.
        auto* tick = new QCheckBox;
        tick->setChecked(true);
        card->add(tick);
        card->finish();
        // The Lens box, in the strip's coordinates: 16 in from the left margin and centred in a
        // 44-pixel strip.
        const QRect box(16, 14, 16, 16);
        Strip* lens = board.strip(tickedRow, [box](QPainter& p, const ui::TolmTheme& theme) {
            ui::paintTickBox(p, box, true, theme.accent, theme);
        });
        lens->finish();
        board.show(dark, {240, 100});
        // Mapped into the window, because the check's area must be in the coordinates of the
        // window that seenFailures renders.
        const ContrastCheck painted{QStringLiteral("Lens row box"),
                                    box.translated(lens->mapTo(board.window.get(), QPoint())), ui::kOutlineContrast, 2,
                                    Measure::seenFill};
        const QString name = QStringLiteral("contrast-ticked-boxes-") + paletteName(dark);
        EXPECT_FALSE(test::saveScreenshot(board.window.get(), name).isEmpty());
        EXPECT_EQ(seenFailures(*board.window, name, {painted}).toStdString(), "");
    }
}

// Health's grade word, for every grade: readings chosen to land in each band
// (no battery; the CPU's first sample is idle).
class GradeWordTest : public model::test::FreshDataHome {
protected:
    struct Readings {
        HealthGrade grade;
        int64_t available;   // of 1,000 GB
        int64_t memoryUsed;  // of 16 GB
    };

    static model::HealthModel::Backend backend(const Readings& r) {
        model::HealthModel::Backend backend;
        // The same sample on every call, so the CPU's share of the score never changes between
        // runs.
        backend.sampleCPU = [](const std::optional<services::CPUTicks>&) {
            return services::CPUSample{0, services::CPUTicks{100, 0, 900, 0}};
        };
        // Memory total is 16 GB, and free is whatever the band's used amount leaves of it.
        backend.readMemory = [r] {
            services::MemoryStats memory;
            memory.total = 16'000'000'000;
            memory.used = r.memoryUsed;
            memory.free = memory.total - memory.used;
            return memory;
        };
        // A 1,000 GB volume, with both of its available figures set to the band's value.
        backend.readVolume = [r](const std::string&) {
            return std::optional<services::VolumeInfo>(
                services::VolumeInfo{1'000'000'000'000, r.available, r.available});
        };
        // An empty power reading, so the score has no battery part.
        backend.readPower = [] { return services::PowerInfo{}; };
        backend.awakeSeconds = [] { return 3600.0; };
        return backend;
    }
};

TEST_F(GradeWordTest, EveryGradeWordReadsOnItsCard) {
    model::AppModel app(model::test::inertBackend());
    const Readings bands[] = {
        {HealthGrade::excellent, 500'000'000'000, 8'000'000'000},  // (0.5 + 0.3 + 0.1) / 0.9
        {HealthGrade::good, 500'000'000'000, 15'000'000'000},      // (0.5 + 0.09 + 0.1) / 0.9
        {HealthGrade::fair, 200'000'000'000, 15'000'000'000},      // (0.3 + 0.09 + 0.1) / 0.9
        {HealthGrade::attention, 50'000'000'000, 15'000'000'000},  // (0.15 + 0.09 + 0.1) / 0.9
        {HealthGrade::critical, 10'000'000'000, 15'000'000'000},   // (0.025 + 0.09 + 0.1) / 0.9
    };
    for (const bool dark : {true, false}) {
        for (const Readings& band : bands) {
            // A fresh health model per band, so no reading from an earlier band is left in it.
            model::HealthModel health(backend(band), app.home(), *app.modules().maintenance());
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* view = new HealthView(app, health, [](model::Screen) {});
            layout->addWidget(view);
            ui::applyTheme(&window, themeFor(dark));
            window.resize(900, 1100);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // The grade line fades between words. Measuring mid-fade would catch lighter ink, so
            // the test waits up to five seconds for the fade to end.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->gradeLine()->isFading(); }, 5000));
            const QString word = gradeLabel(band.grade);
            // Confirms the readings landed in the intended band before its word is measured.
            ASSERT_EQ(view->gradeLine()->text(), word);
            const QString name = QStringLiteral("contrast-grade-%1-%2").arg(word, paletteName(dark));
            // Only the "good" band's screenshot is saved, one picture per palette.
            if (band.grade == HealthGrade::good) {
                EXPECT_FALSE(test::saveScreenshot(&window, name).isEmpty());
            }
            ui::FadingLabel* line = view->gradeLine();
            // The label's own rect, mapped into the window, measured as seen: its fill against the
            // text pixel farthest from it.
            const ContrastCheck check{QStringLiteral("grade \"") + word + '"',
                                      QRect(line->mapTo(&window, QPoint()), line->size()), ui::kTextContrast,
                                      std::nullopt, Measure::seenText};
            // Measured on its own rather than through seenFailures, so only the grade word's ratio
            // decides this test and nothing else found in the window.
            const double ratio = test::measuredContrast(test::renderedAt(window, 1), check);
            std::printf("seen: %s: %.2f:1\n", qPrintable(name), ratio);
            EXPECT_GE(ratio, ui::kTextContrast) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace tolm::screens
