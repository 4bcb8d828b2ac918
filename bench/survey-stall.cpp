// Runs surveys through the dashboard in an offscreen window and reports the
// longest main-thread stall of each: a 5 ms timer measures how late each of
// its ticks arrives, from the scan button's press until the results have been
// laid out and painted (the probe runs on for a settle time after the survey
// ends, so the finish step and the first paint of the results count).
//
// Usage: survey-stall FOLDER [RUNS] [--trace]
//   --trace  also lists every event delivery on the main thread that took
//            2 ms or more (receiver class, object name, event type), and the
//            time between the model's signals at the end of each survey,
//            and every widget paint of 0.5 ms or more.
// Uses a temporary data folder so the real history and Trash stay untouched.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "StallProbe.h"
#include "TimedApplication.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/TrashFigures.h"
#include "screens/survey/SurveyView.h"
#include "ui/PaintHelperThreads.h"
#include "ui/TolmStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WindowThreadSlice.h"

namespace {

constexpr int kSettleMs = 400;

}  // namespace

using tolm::bench::runEventLoopFor;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: survey-stall FOLDER [RUNS] [--trace]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    tolm::bench::TimedApplication application(argc, argv);
    int runs = 3;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            application.tracing = true;
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    application.clock.start();
    tolm::ui::installStyle();
    // As the application does, unless a comparison asks for the defaults.
    if (!qEnvironmentVariableIsSet("SURVEY_STALL_QT_PAINT_THREADS")) tolm::ui::keepOnePaintHelperThread();
    if (!qEnvironmentVariableIsSet("SURVEY_STALL_DEFAULT_SLICE")) tolm::ui::askForShortSlices();

    tolm::model::AppModel app;
    app.settings().setScanRoots({argv[1]});
    tolm::screens::SurveyView view(app);
    tolm::ui::applyTheme(&view, tolm::ui::TolmTheme::dark());
    view.resize(900, 900);
    // Nobody can press the button before the window is on screen: its first
    // paint (fonts, glyphs, the glow) is timed on its own, not as a stall.
    QElapsedTimer shown;
    shown.start();
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed()) runEventLoopFor(5);
    QApplication::processEvents();
    std::printf("window shown and painted in %lld ms\n", static_cast<long long>(shown.elapsed()));
    runEventLoopFor(kSettleMs);

    // Connected after the view's own handlers, so each stamp marks the moment
    // every handler of that signal has returned.
    std::vector<std::pair<const char*, qint64>> stamps;
    auto stamp = [&](const char* what) {
        if (application.tracing) stamps.emplace_back(what, application.clock.nsecsElapsed());
    };
    using tolm::model::AppModel;
    QObject::connect(&app, &AppModel::statsChanged, [&] { stamp("stats"); });
    QObject::connect(&app, &AppModel::rootChanged, [&] { stamp("root"); });
    QObject::connect(&app, &AppModel::reclaimablesChanged, [&] { stamp("reclaimables"); });
    QObject::connect(&app, &AppModel::historyChanged, [&] { stamp("history"); });
    QObject::connect(app.trashFigures(), &tolm::model::TrashFigures::bytesChanged, [&] { stamp("trash"); });
    QObject::connect(&app, &AppModel::scanPhaseChanged, [&] { stamp("phase"); });

    tolm::bench::StallProbe probe;
    for (int run = 0; run < runs; ++run) {
        if (application.tracing) std::printf("run %d trace (from start, duration, event, receiver):\n", run + 1);
        stamps.clear();
        probe.start();
        stamp("press");
        tolm::screens::runSurveyAction(app);
        if (app.scanPhase() == AppModel::ScanPhase::scanning) {
            QEventLoop surveying;
            QObject::connect(&app, &AppModel::scanPhaseChanged, &surveying, [&] {
                if (app.scanPhase() != AppModel::ScanPhase::scanning) surveying.quit();
            });
            surveying.exec();
        }
        const qint64 surveyMs = probe.elapsedMs();
        runEventLoopFor(kSettleMs);
        probe.stop();
        const tolm::bench::ThreadUsage usage = probe.usage();
        std::printf("run %d: survey %lld ms, %lld items, %zu ticks, longest stall %.1f ms, p99 lateness %.1f ms\n",
                    run + 1, static_cast<long long>(surveyMs), static_cast<long long>(app.itemsScanned()),
                    probe.ticks(), static_cast<double>(probe.longestUs()) / 1000.0,
                    static_cast<double>(probe.p99Us()) / 1000.0);
        std::printf("  longest stall ended %lld ms after the press, %+lld ms from the survey's end\n",
                    static_cast<long long>(probe.longestEndedMs()),
                    static_cast<long long>(probe.longestEndedMs() - surveyMs));
        std::printf("  main thread: %.1f ms of CPU, went to sleep %ld times, preempted %ld times\n",
                    static_cast<double>(usage.cpuUs) / 1000.0, usage.waits, usage.preempted);
        if (application.tracing) application.printPaints();
        for (std::size_t i = 1; i < stamps.size(); ++i) {
            std::printf("  %-12s +%.1f ms\n", stamps[i].first,
                        static_cast<double>(stamps[i].second - stamps[i - 1].second) / 1e6);
        }
    }
    return 0;
}
