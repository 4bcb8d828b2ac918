#pragma once
// The bridge between the scan engine and the application model: starts a
// survey, carries its updates to the main thread and runs the finish
// sequence. Internal to AppModel.
//
// Threads: the engine's threads call the stream's receiver, which only posts
// the update to the main thread through the inbox, tagged with the run's
// generation. Everything
// else runs on the main thread. Each startScan opens a new generation; an
// update, classification result or finish step of an older generation is
// dropped, so a cancelled survey never feeds the model beside a newer one;
// only its history record, once written to the file, is still taken.
// Engines that are done or cancelled are dropped (joined) on a background
// job, so the main thread never waits for a draining walk; shutdown() ends
// the stream and joins the current engine.

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

#include "engine/removal/ListedItem.h"
#include "engine/survey/ScanEngine.h"
#include "engine/survey/ScanUpdate.h"
#include "engine/survey/UpdateStream.h"
#include "model/RemovedItem.h"
#include "model/SurveyInbox.h"
#include "model/SurveyRecord.h"

namespace tolm::model {

class AppModel;

class SurveyRun {
public:
    explicit SurveyRun(AppModel& model);
    ~SurveyRun() { shutdown(); }
    SurveyRun(const SurveyRun&) = delete;
    SurveyRun& operator=(const SurveyRun&) = delete;

    // Opens a new generation and starts the engine on roots; returns the
    // generation.
    quint64 start(std::vector<std::string> roots);
    // Ends the current run's stream: the walk stops, updates already posted
    // are still applied.
    void cancel();
    // Ends the stream and joins the engine (quit).
    void shutdown();

    quint64 generation() const { return m_generation; }

    // Items a removal took away (as it was given them): the newest run may
    // have listed them before they went, so its results drop them, matched
    // by identity, when they come in; a folder its tool cleaned keeps its
    // figures there (the run may have measured it after the tool ran). Kept
    // until the next run starts.
    void noteRemoved(const std::vector<RemovedItem>& went);

private:
    void apply(quint64 generation, engine::ScanUpdate&& update);
    void finish(quint64 generation, engine::ScanUpdate::Finished&& finished);
    void retireEngine();
    // Appends record to the history file on a background job, then takes the
    // new history and, unless a newer survey started, finishes the phase.
    void recordInBackground(quint64 generation, SurveyRecord record);

    AppModel& m_model;
    quint64 m_generation = 0;
    // The home and XDG folders as the newest run began: its listing's anchors.
    std::vector<engine::Anchor> m_startAnchors;
    // What removals took away since the newest run started.
    std::vector<RemovedItem> m_wentMeanwhile;
    std::shared_ptr<engine::UpdateStream> m_stream;
    std::unique_ptr<engine::ScanEngine> m_engine;
    SurveyInbox m_inbox;
};

}  // namespace tolm::model
