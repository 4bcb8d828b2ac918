// How long destroying the application model takes, as a quit does, while it
// empties or measures the Trash or measures a large folder: an
// application's data (Apps), a browser's cache (Privacy), a cache before its
// own tool runs (Reclaim). The work lies in a tree of ENTRIES folders of one
// file each (a folder costs a walk more than a file does), in a fresh
// temporary home; AFTER milliseconds after the work began, the model goes.
// tests/model/QuitWaitTest.cpp shows on a small tree where each walk stops;
// this times the same quits on a large one.
//
// Usage: quit-waiting [--entries N] [--runs N] [--after MS]
//   defaults: 100000 entries, 3 runs, 200 ms.

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "QuitRunOptions.h"
#include "StallProbe.h"
#include "engine/common/ItemIdentity.h"
#include "engine/reclaim/Reclaimable.h"
#include "model/AppModel.h"
#include "model/AppsModel.h"
#include "model/CleanupRun.h"
#include "model/DevCleanupModel.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/TrashFigures.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tolm::bench::BenchHome;
using tolm::bench::filesBelow;
using tolm::bench::parseQuitRunOptions;
using tolm::bench::QuitRunOptions;
using tolm::bench::runEventLoopFor;
using tolm::model::AppModel;

// `entries` folders of one empty file each under folder, a thousand to a
// part, made by a few threads.
void makeTree(const std::string& folder, int entries) {
    const int parts = (entries + 999) / 1000;
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
        for (int p = next++; p < parts; p = next++) {
            for (int i = 0; i < 1000 && p * 1000 + i < entries; ++i) {
                const std::string sub = folder + "/p" + std::to_string(p) + "/d" + std::to_string(i);
                std::error_code ec;
                fs::create_directories(sub, ec);
                const int fd = ::open((sub + "/f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0) failed = true;
                if (fd >= 0) ::close(fd);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    if (failed) throw std::runtime_error("can't make the tree under " + folder);
}

struct Case {
    const char* name;
    std::string relative;  // where the tree lies, under the home
    void (*start)(AppModel& model, const std::string& place);
};

void oneRun(const BenchHome& home, const QuitRunOptions& options, const Case& work, int run) {
    const std::string place = home.path(work.relative);
    std::error_code ignored;
    fs::remove_all(place, ignored);
    makeTree(place, options.entries);
    const std::string info = home.path(".local/share/Trash/info/big.trashinfo");
    fs::create_directories(fs::path(info).parent_path());
    std::ofstream(info) << "[Trash Info]\nPath=" << home.path("big") << "\nDeletionDate=2026-12-16T10:00:00\n";
    const long made = filesBelow(place);

    auto model = std::make_unique<AppModel>(AppModel::Backend::system());
    work.start(*model, place);
    runEventLoopFor(options.afterMs);
    const Clock::time_point quit = Clock::now();
    model.reset();
    const double gone = std::chrono::duration<double, std::milli>(Clock::now() - quit).count();
    std::printf("%s, run %d: %ld files, %ld left; the model gone %.1f ms after the quit\n", work.name, run, made,
                filesBelow(place), gone);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const QuitRunOptions options = parseQuitRunOptions(argc, argv, "quit-waiting");
    try {
        BenchHome home("quit-waiting");
        QCoreApplication application(argc, argv);
        // An application named Atlas: its data folder is what the Apps screen measures.
        fs::create_directories(home.path("Applications"));
        std::ofstream(home.path("Applications/Atlas.AppImage")) << "#!/bin/sh\n";
        const Case cases[] = {
            {"emptying the Trash", ".local/share/Trash/files/big",
             [](AppModel& model, const std::string&) { model.trashFigures()->empty(); }},
            {"measuring the Trash", ".local/share/Trash/files/big",
             [](AppModel& model, const std::string&) { model.trashFigures()->refresh(); }},
            {"measuring an application's data", ".local/share/Atlas",
             [](AppModel& model, const std::string&) { model.modules().apps()->scan(); }},
            {"measuring a browser's cache", ".cache/chromium",
             [](AppModel& model, const std::string&) { model.modules().privacy()->scanIfNeeded(); }},
            {"measuring a cache before its own tool runs", "cache",
             [](AppModel& model, const std::string& place) {
                 tolm::engine::Reclaimable item;
                 item.id = item.path = place;
                 item.identity = tolm::engine::identityAt(place);
                 item.categoryID = "npm_cache";
                 item.method = tolm::engine::ReclaimMethod::command("/bin/true", {});
                 model.modules().cleanup()->cleanupRun().clean({item}, true);
             }},
        };
        for (const Case& work : cases) {
            for (int run = 1; run <= options.runs; ++run) oneRun(home, options, work, run);
            std::error_code ignored;
            fs::remove_all(home.path(work.relative), ignored);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quit-waiting: %s\n", error.what());
        return 1;
    }
    return 0;
}
