// How long the application takes to end when it is quit while the Reclaim
// review sheet deletes a large folder for good, and what becomes of the
// folder. The real application object (TolmApp, as main() makes it) in a
// fresh temporary home: a survey of ~/code finds ~/code/site/node_modules
// (ENTRIES small files, 1,000 to a folder), the review sheet's clean-up
// deletes it permanently, and once the deletion has begun (its hidden name
// shows in ~/code/site) and AFTER milliseconds more, "Quit Tolm" is chosen.
//
// Times, from the quit: the event loop left (the window closes then), and
// the application object gone with every thread it started joined (what is
// left of the process's life after main returns is the C++ runtime's own).
// Then says where the folder is: back under its own name with how many of
// its files, gone, or left under the hidden name.
//
// Usage: quit-removing [--entries N] [--runs N] [--after MS]
//   defaults: 100000 entries, 3 runs, 200 ms. QT_QPA_PLATFORM defaults to
//   offscreen.

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "QuitRunOptions.h"
#include "StallProbe.h"
#include "app/MainWindow.h"
#include "app/TolmApp.h"
#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tolm::bench::BenchHome;
using tolm::bench::filesBelow;
using tolm::bench::makeEntries;
using tolm::bench::parseQuitRunOptions;
using tolm::bench::QuitRunOptions;
using tolm::bench::runEventLoopFor;
using tolm::bench::runEventLoopUntil;

constexpr int kTimeoutMs = 300'000;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// The hidden names a permanent removal stages its item under, in folder.
std::vector<std::string> stagedIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".tolm-removing-")) names.push_back(name);
    }
    return names;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void oneRun(const BenchHome& home, const QuitRunOptions& options, int run) {
    const std::string site = home.path("code/site");
    const std::string modules = site + "/node_modules";
    std::error_code ignored;
    fs::remove_all(home.path("code"), ignored);
    makeEntries(modules, options.entries);
    {
        std::FILE* manifest = std::fopen((site + "/package.json").c_str(), "w");
        if (!manifest) fail("can't write package.json");
        std::fputs("{}\n", manifest);
        std::fclose(manifest);
    }
    const long made = filesBelow(modules);

    auto app = std::make_unique<tolm::app::TolmApp>(tolm::app::TolmApp::Options{false});
    tolm::model::AppModel& model = app->model();
    model.settings().setScanRoots({home.path("code")});
    app->mainWindow().show();
    model.startScan();
    if (!runEventLoopUntil([&] { return model.scanPhase() == tolm::model::ScanPhase::finished; }, kTimeoutMs))
        fail("the survey did not finish");
    tolm::model::ReclaimItems chosen;
    for (const auto& item : model.reclaimables()) {
        if (item.path == modules) chosen.push_back(item);
    }
    if (chosen.empty()) fail("the survey did not list " + modules);

    model.modules().cleanup()->cleanupRun().clean(chosen, true);
    if (!runEventLoopUntil([&] { return !stagedIn(site).empty(); }, kTimeoutMs)) fail("the deletion did not begin");
    runEventLoopFor(options.afterMs);
    const long atQuit = filesBelow(site + "/" + stagedIn(site).front());

    Clock::time_point quit;
    QTimer::singleShot(0, app.get(), [&] {
        quit = Clock::now();
        app->quit();
    });
    app->run();
    const Clock::time_point loopLeft = Clock::now();
    app.reset();
    const Clock::time_point gone = Clock::now();

    std::string where;
    const std::vector<std::string> staged = stagedIn(site);
    if (!staged.empty()) {
        where = "left under " + staged.front() + " with " + std::to_string(filesBelow(site + "/" + staged.front())) +
                " files";
    } else if (fs::exists(modules)) {
        where = "back as node_modules with " + std::to_string(filesBelow(modules)) + " files";
    } else {
        where = "deleted whole";
    }
    std::printf("run %d: %ld files made, %ld left at the quit; loop left %.1f ms, gone %.1f ms after the quit; %s\n",
                run, made, atQuit, msBetween(quit, loopLeft), msBetween(quit, gone), where.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const QuitRunOptions options = parseQuitRunOptions(argc, argv, "quit-removing");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        BenchHome home("quit-removing");
        QApplication application(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Tolm"));
        QApplication::setApplicationName(QStringLiteral("Tolm"));
        // Past the welcome pages: no sheet over the window.
        QSettings(QStringLiteral("Tolm"), QStringLiteral("Tolm")).setValue(QStringLiteral("tolm.didOnboard"), true);
        for (int run = 1; run <= options.runs; ++run) oneRun(home, options, run);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quit-removing: %s\n", error.what());
        return 1;
    }
    return 0;
}
