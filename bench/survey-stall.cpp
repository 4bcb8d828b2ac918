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
#include <QEvent>
#include <QEventLoop>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <sys/resource.h>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/TrashFigures.h"
#include "screens/survey/SurveyView.h"
#include "ui/PaintHelperThreads.h"
#include "ui/TolmStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WindowThreadSlice.h"

namespace {

constexpr qint64 kSlowDeliveryUs = 2000;
constexpr qint64 kSlowPaintUs = 500;
constexpr int kSettleMs = 400;

// The receiver's own class, also where it has no meta-object of its own.
std::string classOf(const QObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// Times every top-level event delivery; nested deliveries count in their parent.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool tracing = false;
    QElapsedTimer clock;

    struct PaintCost {
        qint64 count = 0, totalUs = 0, worstUs = 0;
    };
    std::map<std::string, PaintCost> paints;

    bool notify(QObject* receiver, QEvent* event) override {
        if (tracing && m_depth > 0 && event->type() == QEvent::Paint) return timedPaint(receiver, event);
        if (!tracing || m_depth > 0) return QApplication::notify(receiver, event);
        ++m_depth;
        const qint64 start = clock.nsecsElapsed();
        // Read before delivery: the event may be deleted by it.
        const int type = event->type();
        const char* className = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        const bool result = QApplication::notify(receiver, event);
        const qint64 us = (clock.nsecsElapsed() - start) / 1000;
        --m_depth;
        if (us >= kSlowDeliveryUs) {
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            std::printf("  %8.1f ms  %6.1f ms  %s %s %s\n", static_cast<double>(start) / 1e6,
                        static_cast<double>(us) / 1000.0, typeName ? typeName : "?", className,
                        name.toUtf8().constData());
        }
        return result;
    }

private:
    // A paint's own cost: its children paint after it returns, outside it.
    bool timedPaint(QObject* receiver, QEvent* event) {
        const qint64 start = clock.nsecsElapsed();
        const bool result = QApplication::notify(receiver, event);
        const qint64 us = (clock.nsecsElapsed() - start) / 1000;
        const std::string className = classOf(*receiver);
        if (us >= kSlowPaintUs) {
            std::printf("  %8.1f ms  %6.1f ms    paint %s %s\n", static_cast<double>(start) / 1e6,
                        static_cast<double>(us) / 1000.0, className.c_str(),
                        receiver->objectName().toUtf8().constData());
        }
        PaintCost& cost = paints[className];
        ++cost.count;
        cost.totalUs += us;
        cost.worstUs = std::max(cost.worstUs, us);
        return result;
    }

    int m_depth = 0;
};

// The calling thread's processor time and how often the scheduler took the
// processor from it while it still had work: what a busy machine does to the
// window's thread, apart from the work the thread asks for.
struct ThreadUsage {
    long long cpuUs = 0;
    long preempted = 0;
    long waits = 0;
};

// The event loop as the application runs it: asleep until an event comes.
// (processEvents with a time limit drops WaitForMoreEvents and would spin,
// making the window's thread a busy one the scheduler then holds back.)
void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ThreadUsage mainThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto us = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec; };
    return {us(usage.ru_utime) + us(usage.ru_stime), usage.ru_nivcsw, usage.ru_nvcsw};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: survey-stall FOLDER [RUNS] [--trace]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    TimedApplication application(argc, argv);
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

    constexpr int kTickMs = 5;
    for (int run = 0; run < runs; ++run) {
        if (application.tracing) std::printf("run %d trace (from start, duration, event, receiver):\n", run + 1);
        stamps.clear();
        qint64 worst = 0;
        qint64 worstAtMs = 0;
        std::vector<qint64> lateness;
        QElapsedTimer since;
        QElapsedTimer total;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(kTickMs);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 late = since.nsecsElapsed() / 1000 - kTickMs * 1000;
            lateness.push_back(late);
            if (late > worst) {
                worst = late;
                worstAtMs = total.elapsed();
            }
            since.restart();
        });
        const ThreadUsage before = mainThreadUsage();
        total.start();
        since.start();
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
        const qint64 surveyMs = total.elapsed();
        runEventLoopFor(kSettleMs);
        probe.stop();
        const ThreadUsage after = mainThreadUsage();
        std::sort(lateness.begin(), lateness.end());
        const qint64 p99 = lateness.empty() ? 0 : lateness[lateness.size() * 99 / 100];
        std::printf("run %d: survey %lld ms, %lld items, %zu ticks, longest stall %.1f ms, p99 lateness %.1f ms\n",
                    run + 1, static_cast<long long>(surveyMs), static_cast<long long>(app.itemsScanned()),
                    lateness.size(), static_cast<double>(worst) / 1000.0, static_cast<double>(p99) / 1000.0);
        std::printf("  longest stall ended %lld ms after the press, %+lld ms from the survey's end\n",
                    static_cast<long long>(worstAtMs), static_cast<long long>(worstAtMs - surveyMs));
        std::printf("  main thread: %.1f ms of CPU, went to sleep %ld times, preempted %ld times\n",
                    static_cast<double>(after.cpuUs - before.cpuUs) / 1000.0, after.waits - before.waits,
                    after.preempted - before.preempted);
        if (application.tracing) {
            std::printf("  paints (class: count, total ms, worst ms):\n");
            for (const auto& [name, cost] : application.paints) {
                if (cost.totalUs < 1000) continue;
                std::printf("    %-40s %5lld %8.1f %6.1f\n", name.c_str(), static_cast<long long>(cost.count),
                            static_cast<double>(cost.totalUs) / 1000.0, static_cast<double>(cost.worstUs) / 1000.0);
            }
            application.paints.clear();
        }
        for (std::size_t i = 1; i < stamps.size(); ++i) {
            std::printf("  %-12s +%.1f ms\n", stamps[i].first,
                        static_cast<double>(stamps[i].second - stamps[i - 1].second) / 1e6);
        }
    }
    return 0;
}
