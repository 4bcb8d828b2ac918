#pragma once
// Helpers for the model tests: a fresh data folder per test, small survey
// trees built in code, and a backend with no side effects.

#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/removal/ListedItem.h"

#include "engine/survey/FSNode.h"
#include "model/AppModel.h"
#include "support/TempHome.h"

namespace tolm::model::test {

// Removes the items as a screen does, in the background under the survey's
// anchors, and waits for their outcomes.
inline std::vector<engine::RemovalOutcome> removeAndWait(AppModel& model, std::vector<engine::ListedItem> items,
                                                         RemovalMode mode = RemovalMode::trash) {
    std::optional<std::vector<engine::RemovalOutcome>> outcomes;
    QObject receiver;
    model.removeInBackground(std::move(items), mode, model.surveyAnchors(), &receiver,
                             [&](std::vector<engine::RemovalOutcome> delivered) { outcomes = std::move(delivered); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes.has_value(); }, 30'000));
    return outcomes.value_or(std::vector<engine::RemovalOutcome>());
}

// Each path as a listing taken now would name it.
inline std::vector<engine::ListedItem> listedNow(const std::vector<std::string>& paths) {
    std::vector<engine::ListedItem> items;
    for (const std::string& path : paths) items.push_back(engine::listedNow(path));
    return items;
}

// Points XDG_DATA_HOME (history file, Trash) at a fresh folder for one test.
class FreshDataHome : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_DATA_HOME");
        m_data = std::make_unique<QTemporaryDir>(QString::fromStdString(tolm::test::tempHome()) + "/data-XXXXXX");
        qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_saved); }

    std::string dataHome() const { return m_data->path().toStdString(); }

    QByteArray m_saved;
    std::unique_ptr<QTemporaryDir> m_data;
};

// A file of `bytes` bytes at path, the folders above it made as needed.
inline void writeFileOfSize(const std::string& path, std::size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

inline std::shared_ptr<engine::FSNode> makeRoot() { return std::make_shared<engine::FSNode>(); }

inline std::shared_ptr<engine::FSNode> addNode(const std::shared_ptr<engine::FSNode>& parent, std::string name,
                                               std::int64_t size) {
    auto node = engine::FSNode::addChild(parent, std::move(name), {});
    node->size = size;
    node->setIdentity(engine::identityAt(node->path()));  // as a walk would have seen it, when it exists
    return node;
}

inline engine::Reclaimable item(std::string path, std::int64_t size, std::string category,
                                engine::ReclaimSafety safety) {
    engine::Reclaimable r;
    r.id = path;
    // As a survey would have listed it, when it exists.
    r.identity = engine::identityAt(path);
    r.path = std::move(path);
    r.size = size;
    r.categoryID = std::move(category);
    r.safety = safety;
    return r;
}

// What a remover says when path went, giving back freedBytes.
inline engine::RemovalOutcome removedOutcome(const std::string& path, std::int64_t freedBytes = 0) {
    engine::RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = engine::RemovalOutcome::Result::removed;
    outcome.freedBytes = freedBytes;
    return outcome;
}

// The real remover, Trash and tools (the Trash in the test's data folder);
// no volume is read and no application runs.
inline AppModel::Backend systemBackend() {
    AppModel::Backend backend = AppModel::Backend::system();
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    return backend;
}

// A fresh data home and a folder of the test's own under the temp home
// (scratch()), removed afterwards: for trees too large to share between tests.
class FreshDataHomeAndScratch : public FreshDataHome {
protected:
    void SetUp() override {
        FreshDataHome::SetUp();
        m_scratch = std::make_unique<QTemporaryDir>(QString::fromStdString(tolm::test::tempHome()) + "/scratch-XXXXXX");
    }
    void TearDown() override {
        m_scratch.reset();
        FreshDataHome::TearDown();
    }

    std::string scratch() const { return m_scratch->path().toStdString(); }

    std::unique_ptr<QTemporaryDir> m_scratch;
};

// A backend that touches nothing: no volume, an empty accessible Trash, every
// move succeeds, every clean-up tool succeeds at once, no application runs.
inline AppModel::Backend inertBackend() {
    AppModel::Backend backend;
    backend.readVolumeInfo = [](const std::string&) { return std::optional<services::VolumeInfo>(); };
    backend.measureTrash = [](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        return services::TrashMeasure{};
    };
    backend.emptyTrashFolder = [](const std::vector<std::string>&, const tolm::engine::CancelFlag*) {
        return services::TrashEmptying{};
    };
    backend.remove = [](const tolm::engine::ListedItem& listed, RemovalMode, const RemovalRules&) {
        const std::string& path = listed.path;
        return removedOutcome(path);
    };
    backend.runTool = [](const engine::ChildRequest&) { return engine::ChildOutcome{true, {}, 0, false, {}}; };
    backend.takeSnapshot = [] { return engine::ProcessSnapshot(); };
    return backend;
}

}  // namespace tolm::model::test
