// Starting never waits for the history file, and a quit signal that comes
// while Tolm starts ends it in order.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "app/MainWindow.h"
#include "app/QuitSignals.h"
#include "app/TolmApp.h"
#include "model/HistoryFile.h"
#include "support/TempHome.h"

using namespace tolm::app;

namespace {

// Points XDG_DATA_HOME (the history file) at a fresh folder for one test.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_DATA_HOME");
        m_data = std::make_unique<QTemporaryDir>(QString::fromStdString(tolm::test::tempHome()) + "/start-XXXXXX");
        qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_saved); }

    QByteArray m_saved;
    std::unique_ptr<QTemporaryDir> m_data;
};

}  // namespace

TEST_F(StartTest, TheWindowComesUpBeforeALongHistoryIsRead) {
    // Decades of daily surveys. Whatever their number, the records come back
    // only through the event loop.
    constexpr size_t kRecords = 10'000;
    std::vector<tolm::model::SurveyRecord> records(kRecords);
    for (size_t i = 0; i < kRecords; ++i) {
        records[i].date = QDateTime::fromSecsSinceEpoch(1'700'000'000 + qint64(i), Qt::UTC);
        records[i].totalScanned = qint64(i);
        records[i].types = {{QStringLiteral("video"), 1}};
    }
    QFile file(*tolm::model::historyFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tolm::model::encodeHistory(records));
    file.close();

    TolmApp app(TolmApp::Options{false});
    app.mainWindow().show();
    // Shown, and the file's records not yet taken: they come back in a
    // queued call that only the event loop delivers.
    EXPECT_TRUE(app.mainWindow().isVisible());
    EXPECT_TRUE(app.model().history().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.model().history().size() == kRecords; }, 120'000));
    EXPECT_EQ(app.model().history().back().totalScanned, qint64(kRecords - 1));
}

TEST_F(StartTest, ASigtermBeforeTheApplicationExistsQuitsInOrder) {
    QuitSignals::installEarly();
    ::raise(SIGTERM);  // caught: it waits in the pipe
    TolmApp app(TolmApp::Options{false});
    EXPECT_EQ(app.run(), 0);
}
