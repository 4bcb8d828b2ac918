// Runs one survey through the dashboard in an offscreen window and reports
// the longest main-thread stall while it runs: a 5 ms timer measures how late
// each of its ticks arrives. Usage: survey-stall FOLDER [RUNS]
// Uses a temporary data folder so the real history and Trash stay untouched.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/AppModel.h"
#include "screens/survey/SurveyView.h"
#include "ui/WindowTheme.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: survey-stall FOLDER [RUNS]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication application(argc, argv);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    tolm::model::AppModel app;
    app.setScanRoots({argv[1]});
    tolm::screens::SurveyView view(app);
    tolm::ui::applyTheme(&view, tolm::ui::TolmTheme::dark());
    view.resize(900, 900);
    view.show();

    constexpr int kTickMs = 5;
    for (int run = 0; run < runs; ++run) {
        qint64 worst = 0;
        std::vector<qint64> lateness;
        QElapsedTimer since;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(kTickMs);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 late = since.nsecsElapsed() / 1000 - kTickMs * 1000;
            lateness.push_back(late);
            worst = std::max(worst, late);
            since.restart();
        });
        QElapsedTimer total;
        total.start();
        since.start();
        probe.start();
        tolm::screens::runSurveyAction(app);
        while (app.scanPhase() == tolm::model::AppModel::ScanPhase::scanning) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        probe.stop();
        std::sort(lateness.begin(), lateness.end());
        const qint64 p99 = lateness.empty() ? 0 : lateness[lateness.size() * 99 / 100];
        std::printf("run %d: survey %lld ms, %lld items, %zu ticks, longest stall %.1f ms, p99 lateness %.1f ms\n",
                    run + 1, static_cast<long long>(total.elapsed()), static_cast<long long>(app.itemsScanned()),
                    lateness.size(), static_cast<double>(worst) / 1000.0, static_cast<double>(p99) / 1000.0);
    }
    return 0;
}
