// Removes a large item through each removing screen's own action, in an
// offscreen window, and reports the longest stall of the window's thread: a
// 5 ms timer measures how late each of its ticks arrives, from the first press
// (the button that asks) through the answer to the outcome (the row gone),
// until the work the outcome started is done (the Trash measured again), and
// a settle time after it, so the outcome's own work and the repaint count.
//
// Each screen removes an item of 200,000 entries (200 folders of 1,000 small
// files) unless it removes files, which the screen lists one by one:
//   Lens        a folder of the surveyed folder, ticked, "Review and Remove"
//   Clutter     the largest file of a survey of a folder that also holds the
//               200,000 entries (its action moves one file), "Move to Trash"
//   Privacy     ~/.cache/chromium, scanned, "Clear traces"
//   Apps        an app folder in ~/Applications (AppRun and the entries) with
//               a data folder, uninstalled through the uninstall sheet
//   Duplicates  a set of 100 copies of a 3 MB file (files, not folders),
//               "Keep first, trash rest"
//   Reclaim     a project's node_modules, ticked, "Review & Clean" and the
//               review sheet's clean
// Everything happens in a fresh temporary home (HOME and XDG_* point there),
// with the real application model, engine and Trash; the real home is never
// touched. The running programs are read from /proc, as the application does.
//
// Usage: removal-stall [--cold] [--only SCREEN] [--entries N] [--trace]
//   --cold     drops the page cache (sync; echo 3 > /proc/sys/vm/drop_caches)
//              right before each screen's first press; needs root
//   --only     runs one screen (by the names above, any letter case)
//   --entries  the size of the large items (default 200000)
//   --trace    lists the main-thread event deliveries of 2 ms or more and
//              the paints of 0.5 ms or more while the probe runs

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchHome.h"
#include "StallProbe.h"
#include "TimedApplication.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/AppsModel.h"
#include "model/BackgroundJobs.h"
#include "model/DevCleanupModel.h"
#include "model/DuplicatesModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/SurveyTree.h"
#include "model/TrashFigures.h"
#include "screens/manage/AppsContent.h"
#include "screens/manage/AppsList.h"
#include "screens/manage/AppsView.h"
#include "screens/manage/DuplicateGroupList.h"
#include "screens/manage/DuplicatesView.h"
#include "screens/manage/PrivacyRow.h"
#include "screens/manage/PrivacyView.h"
#include "screens/manage/UninstallSheet.h"
#include "screens/reclaim/DevCleanupView.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/NormalMode.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/ClutterView.h"
#include "screens/survey/LargeFileList.h"
#include "screens/survey/LensListModel.h"
#include "screens/survey/MapView.h"
#include "ui/PaintHelperThreads.h"
#include "ui/TolmStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WindowThreadSlice.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ModuleScaffold.h"

namespace {

namespace fs = std::filesystem;
using tolm::bench::makeEntries;
using tolm::bench::runEventLoopFor;
using tolm::bench::runEventLoopUntil;
using tolm::model::AppModel;

constexpr int kFileBytes = 100;        // each one's size
constexpr int kCopies = 100;           // the duplicate set
constexpr int kCopyBytes = 3'000'000;  // each copy, above the screen's 2 MB floor
constexpr int kIdleMs = 500;           // after the screen is ready, before the press
constexpr int kReadingMs = 300;        // between the question shown and the answer
constexpr int kSettleMs = 300;         // after the outcome
constexpr int kSetupTimeoutMs = 300'000;
constexpr int kOutcomeTimeoutMs = 300'000;

struct Options {
    bool cold = false;
    bool trace = false;
    int entries = 200'000;
    std::string only;
};

// Ends the run: main says why, once the temporary home and the models are gone.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        fail("can't write " + path + ": " + std::strerror(errno));
    ::close(fd);
}

void dropPageCache() {
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::write(fd, "3\n", 2) != 2) {
        fail(std::string("--cold: can't drop the page cache (needs root): ") + std::strerror(errno));
    }
    ::close(fd);
}

// The temporary home of the whole run; its files go with it.
class Home : public tolm::bench::BenchHome {
public:
    Home() : BenchHome("removal-stall") {}

    // How many files the Trash holds, in folders or not.
    long trashedFiles() const {
        long count = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(path(".local/share/Trash/files"), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec)) ++count;
        }
        return count;
    }

    // After a screen: its Trash and what it left go, so that every screen
    // starts from an empty Trash.
    void clear(const std::vector<std::string>& relatives) const {
        std::error_code ignored;
        fs::remove_all(path(".local/share/Trash"), ignored);
        for (const std::string& relative : relatives) fs::remove_all(path(relative), ignored);
    }
};

// No model job runs or has a result still to hand over.
bool backgroundIdle() { return tolm::model::BackgroundJobs::inFlight() == 0; }

// One screen's removal, driven as a user drives it.
struct Removal {
    std::function<void()> press;        // the screen's button
    std::function<bool()> asked;        // its question is on screen and can be answered; unset: none
    std::function<void()> answer;       // the question's confirming button
    std::function<bool()> over;         // the outcome is in
    std::function<std::string()> gone;  // "" when the row has gone, else what is still there
    std::string item;                   // what the action removes: no longer there afterwards
    long trashed = 0;                   // the files the Trash then holds
};

// The screens' shared steps: the window, the press, the probe.
class Bench {
public:
    Bench(tolm::bench::TimedApplication& application, const Home& home, Options options)
        : m_application(application), m_home(home), m_options(std::move(options)) {}

    const Options& options() const { return m_options; }
    const Home& home() const { return m_home; }

    // A survey of roots by the real engine, finished.
    void survey(AppModel& app, const std::vector<std::string>& roots) {
        app.settings().setScanRoots(roots);
        app.startScan();
        wait([&] { return app.scanPhase() == AppModel::ScanPhase::finished; }, "the survey");
    }

    // Shows view as the window's content, in the dark palette, and waits
    // until it is painted.
    void show(QWidget& view) {
        tolm::ui::applyTheme(&view, tolm::ui::TolmTheme::dark());
        view.resize(1100, 720);
        view.show();
        wait([&] { return view.windowHandle() && view.windowHandle()->isExposed(); }, "the window");
    }

    void wait(const std::function<bool()>& done, const char* what) {
        if (!runEventLoopUntil(done, kSetupTimeoutMs)) fail(std::string("gave up waiting for ") + what);
    }

    // Lets the screen go idle, then measures the removal and prints its lines.
    void measure(const char* screen, AppModel& app, const Removal& removal) {
        wait([&] { return !app.trashFigures()->loading() && backgroundIdle(); }, "the background work");
        runEventLoopFor(kIdleMs);
        if (m_options.cold) dropPageCache();

        tolm::bench::StallProbe probe;
        if (m_options.trace) {
            std::printf("%s trace (from the press, duration, event, receiver):\n", screen);
            m_application.clock.start();
            m_application.paints.clear();
            m_application.tracing = true;
        }
        probe.start();
        qint64 askedMs = -1;
        qint64 answeredMs = 0;
        if (removal.asked) {
            if (!probe.runUntil(removal.asked, kOutcomeTimeoutMs, removal.press))
                fail(std::string(screen) + ": no question came");
            askedMs = probe.elapsedMs();
            runEventLoopFor(kReadingMs);
            answeredMs = probe.elapsedMs();
            if (!probe.runUntil(removal.over, kOutcomeTimeoutMs, removal.answer))
                fail(std::string(screen) + ": no outcome came");
        } else if (!probe.runUntil(removal.over, kOutcomeTimeoutMs, removal.press)) {
            fail(std::string(screen) + ": no outcome came");
        }
        const qint64 outcomeMs = probe.elapsedMs();
        // What the outcome starts (the Trash measured again, say) hands its
        // result to the window's thread too.
        if (!probe.runUntil(backgroundIdle, kOutcomeTimeoutMs)) fail(std::string(screen) + ": the work went on");
        const qint64 idleMs = probe.elapsedMs();
        runEventLoopFor(kSettleMs);
        probe.stop();
        m_application.tracing = false;
        if (m_options.trace) m_application.printPaints();

        std::string left = removal.gone();
        if (fs::exists(removal.item)) left += (left.empty() ? "" : "; ") + removal.item + " is still there";
        const long trashed = m_home.trashedFiles();
        const auto ms = [](qint64 us) { return static_cast<double>(us) / 1000.0; };
        std::printf("%s longest stall %.1f ms\n", screen, ms(probe.longestUs()));
        const tolm::bench::StallProbe::Span question = probe.longestBetween(0, answeredMs);
        const tolm::bench::StallProbe::Span removing = probe.longestBetween(answeredMs, probe.elapsedMs());
        if (askedMs >= 0) {
            std::printf("  question shown %lld ms after the press, longest stall before the answer %.1f ms\n",
                        static_cast<long long>(askedMs), ms(question.longestUs));
        }
        std::printf(
            "  outcome %lld ms after the %s, background idle %lld ms later; longest stall from the %s on %.1f ms, "
            "ended %+lld ms from the outcome\n",
            static_cast<long long>(outcomeMs - answeredMs), askedMs >= 0 ? "answer" : "press",
            static_cast<long long>(idleMs - outcomeMs), askedMs >= 0 ? "answer" : "press", ms(removing.longestUs),
            static_cast<long long>(removing.endedMs - outcomeMs));
        const tolm::bench::ThreadUsage usage = probe.usage();
        std::printf(
            "  %zu ticks, p99 lateness %.1f ms; main thread %.1f ms of CPU, slept %ld times, preempted %ld times, "
            "%ld page faults read from disk%s\n",
            probe.ticks(), ms(probe.p99Us()), static_cast<double>(usage.cpuUs) / 1000.0, usage.waits, usage.preempted,
            usage.pageReads, m_options.cold ? "; page cache dropped before the press" : "");
        if (!left.empty()) std::printf("  NOT REMOVED: %s\n", left.c_str());
        if (trashed != removal.trashed) {
            std::printf("  NOT IN THE TRASH: %ld files there, %ld expected\n", trashed, removal.trashed);
        }
        std::fflush(stdout);
    }

private:
    tolm::bench::TimedApplication& m_application;
    const Home& m_home;
    Options m_options;
};

QString text(const std::string& s) { return QString::fromStdString(s); }

// The question is on screen: its window is shown and exposed.
bool sheetUp(const QWidget* sheet) {
    return sheet && sheet->isVisible() && sheet->window()->windowHandle() &&
           sheet->window()->windowHandle()->isExposed();
}

void click(QWidget* widget, QPoint at = {}) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

// ---- the screens ----

void lens(Bench& bench) {
    const Home& home = bench.home();
    const std::string big = home.path("lens/big");
    makeEntries(big, bench.options().entries, kFileBytes);
    writeFile(home.path("lens/small/s.bin"), std::string(4096, 's'));
    {
        AppModel app;
        bench.survey(app, {home.path("lens")});
        tolm::screens::MapView view(app);
        bench.show(view);
        view.toggleSelection(tolm::model::findNodeByPath(app.root(), big), true);
        const auto listed = [&] {
            for (const auto& node : view.listModel()->items())
                if (node->path() == big) return true;
            return false;
        };
        bench.measure("Lens", app,
                      {.press = [&] { click(view.reviewButton()); },
                       .asked = [&] { return sheetUp(view.reviewDialog()); },
                       .answer = [&] { click(view.reviewDialog()->confirmButton()); },
                       .over = [&] { return !view.reviewDialog() && !view.removing(); },
                       .gone = [&] { return listed() ? big + " " + view.messageText().toStdString() : std::string(); },
                       .item = big,
                       .trashed = bench.options().entries});
    }
    home.clear({"lens"});
}

void clutter(Bench& bench) {
    const Home& home = bench.home();
    makeEntries(home.path("clutter/big"), bench.options().entries, kFileBytes);
    const std::string large = home.path("clutter/large.bin");
    writeFile(large, std::string(64'000'000, 'L'));
    {
        AppModel app;
        bench.survey(app, {home.path("clutter")});
        tolm::screens::ClutterView view(app);
        bench.show(view);
        tolm::screens::LargeFileList* list = view.content()->list();
        const auto row = [&] {
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->files()[static_cast<std::size_t>(r)].path == large) return r;
            return -1;
        };
        if (row() < 0) fail("Clutter: the large file is not listed");
        bench.measure("Clutter", app,
                      {.press = [&] { click(list->viewport(), list->menuButtonRect(row()).center()); },
                       .asked = [&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                       .answer =
                           [&] {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               QAction* move = nullptr;
                               for (QAction* action : menu->actions())
                                   if (action->text() == QStringLiteral("Move to Trash")) move = action;
                               menu->close();
                               // Without it nothing moves, and the file is reported as not removed.
                               if (move) move->trigger();
                           },
                       .over = [&] { return view.content()->busyPaths().empty(); },
                       .gone = [&] { return row() >= 0 ? large : std::string(); },
                       .item = large,
                       .trashed = 1});
    }
    home.clear({"clutter"});
}

void privacy(Bench& bench) {
    const Home& home = bench.home();
    makeEntries(home.path(".cache/chromium"), bench.options().entries, kFileBytes);
    {
        AppModel app;
        tolm::model::PrivacyModel& model = *app.modules().privacy();
        tolm::screens::PrivacyView view(app);
        bench.show(view);
        click(view.scaffold()->hero()->scanButton());
        const auto listed = [&] {
            for (const auto& trace : model.traces())
                if (trace.id() == QStringLiteral("ChromiumCaches")) return true;
            return false;
        };
        bench.wait([&] { return model.hasScanned() && !model.loading() && !model.lookingAtRunning(); }, "the traces");
        if (!listed() || !model.selected().contains(QStringLiteral("ChromiumCaches")))
            fail("Privacy: the Chromium caches are not listed and ticked");
        bench.measure("Privacy", app,
                      {.press = [&] { click(view.clearButton()); },
                       .asked = nullptr,  // "Clear traces" asks nothing
                       .answer = nullptr,
                       .over = [&] { return !model.clearing(); },
                       .gone = [&] { return listed() ? std::string("Chromium Caches") : std::string(); },
                       .item = home.path(".cache/chromium"),
                       .trashed = bench.options().entries});
    }
    home.clear({".cache/chromium"});
}

void apps(Bench& bench) {
    const Home& home = bench.home();
    const std::string folder = home.path("Applications/Atlas");
    writeFile(folder + "/AppRun", "#!/bin/sh\n");
    ::chmod((folder + "/AppRun").c_str(), 0755);
    makeEntries(folder + "/usr", bench.options().entries, kFileBytes);
    writeFile(home.path(".local/share/Atlas/state.json"), std::string(20'000, 's'));
    {
        AppModel app;
        tolm::model::AppsModel& model = *app.modules().apps();
        tolm::screens::AppsView view(model);
        bench.show(view);
        click(view.scaffold()->hero()->scanButton());
        bench.wait([&] { return !model.loading() && !model.apps().empty() && model.apps()[0].dataTotal > 0; },
                   "the applications and their data");
        tolm::screens::AppsList* list = view.content()->list();
        bench.measure(
            "Apps", app,
            {.press = [&] { click(list->viewport(), list->uninstallButtonRect(0).center()); },
             .asked = [&] { return sheetUp(view.sheet()) && !view.sheet()->measuring(); },
             .answer = [&] { click(view.sheet()->moveButton()); },
             .over = [&] { return model.uninstalling().empty() && !view.sheet(); },
             .gone =
                 [&] { return list->rowCount() > 0 ? folder + " " + model.message().toStdString() : std::string(); },
             .item = folder,
             .trashed = bench.options().entries + 2});  // and AppRun and the data file
    }
    home.clear({"Applications", ".local/share/Atlas"});
}

void duplicates(Bench& bench) {
    const Home& home = bench.home();
    std::string bytes(kCopyBytes, 'c');
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>('a' + i / 4096 % 26);
    for (int i = 0; i < kCopies; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "dupes/copy-%03d.bin", i);
        writeFile(home.path(name), bytes);
    }
    {
        AppModel app;
        app.settings().setScanRoots({home.path("dupes")});
        tolm::model::DuplicatesModel& model = *app.modules().duplicates();
        tolm::screens::DuplicatesView view(app);
        bench.show(view);
        click(view.scaffold()->hero()->scanButton());
        bench.wait([&] { return model.hasScanned() && !model.loading(); }, "the duplicates");
        tolm::screens::DuplicateGroupList* list = view.list();
        if (list->cardCount() != 1) fail("Duplicates: expected one set");
        bench.measure(
            "Duplicates", app,
            {.press = [&] { click(list->viewport(), list->keepButtonRect(0).center()); },
             .asked = [&] { return sheetUp(view.confirmation()); },
             .answer = [&] { click(view.confirmation()->confirmButton()); },
             .over = [&] { return !model.moving() && !view.confirmation(); },
             .gone =
                 [&] { return list->cardCount() > 0 ? "the set: " + model.message().toStdString() : std::string(); },
             .item = home.path("dupes/copy-001.bin"),
             .trashed = kCopies - 1});
    }
    home.clear({"dupes"});
}

void reclaim(Bench& bench) {
    const Home& home = bench.home();
    writeFile(home.path("proj/web/package.json"), "{}\n");
    makeEntries(home.path("proj/web/node_modules"), bench.options().entries, kFileBytes);
    {
        AppModel app;
        bench.survey(app, {home.path("proj")});
        tolm::model::DevCleanupModel& model = *app.modules().cleanup();
        tolm::screens::DevCleanupView view(app);
        bench.show(view);
        tolm::screens::NormalMode* normal = view.normalMode();
        bench.wait([&] { return normal && normal->isVisible(); }, "the normal mode");
        model.setSelectedCategories({QStringLiteral("node_modules")});
        bench.wait([&] { return normal->reviewButton()->isEnabled(); }, "the review button");
        bench.measure("Reclaim", app,
                      {.press = [&] { click(normal->reviewButton()); },
                       .asked = [&] { return sheetUp(view.sheet()); },
                       .answer = [&] { click(view.sheet()->confirmButton()); },
                       .over = [&] { return view.sheet()->phase() == tolm::screens::DryRunSheet::Phase::done; },
                       .gone =
                           [&] {
                               return fs::exists(home.path("proj/web/node_modules"))
                                          ? "node_modules: " + view.sheet()->failureText().toStdString()
                                          : std::string();
                           },
                       .item = home.path("proj/web/node_modules"),
                       .trashed = bench.options().entries});
    }
    home.clear({"proj"});
}

struct Screen {
    const char* name;
    void (*run)(Bench&);
};
constexpr Screen kScreens[] = {
    {"Lens", lens}, {"Clutter", clutter},       {"Privacy", privacy},
    {"Apps", apps}, {"Duplicates", duplicates}, {"Reclaim", reclaim},
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cold") {
            options.cold = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--only" && i + 1 < argc) {
            options.only = argv[++i];
        } else if (arg == "--entries" && i + 1 < argc) {
            options.entries = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: removal-stall [--cold] [--only SCREEN] [--entries N] [--trace]\n");
            return 2;
        }
    }
    const auto chosen = [&](const Screen& screen) {
        return options.only.empty() ||
               QString::fromUtf8(screen.name).compare(text(options.only), Qt::CaseInsensitive) == 0;
    };
    if (std::none_of(std::begin(kScreens), std::end(kScreens), chosen)) {
        std::fprintf(stderr, "removal-stall: no screen named %s\n", options.only.c_str());
        return 2;
    }

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    try {
        // Before anything reads the home folder or the XDG folders.
        const Home home;
        tolm::bench::TimedApplication application(argc, argv);
        // Settings go where the application's go, in the temporary home.
        QApplication::setOrganizationName(QStringLiteral("Tolm"));
        QApplication::setApplicationName(QStringLiteral("Tolm"));
        tolm::ui::installStyle();
        // As the application does.
        tolm::ui::keepOnePaintHelperThread();
        tolm::ui::askForShortSlices();

        Bench bench(application, home, options);
        for (const Screen& screen : kScreens) {
            if (chosen(screen)) screen.run(bench);
        }
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "removal-stall: %s\n", error.what());
        return 1;
    }
    return 0;
}
