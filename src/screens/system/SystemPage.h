#pragma once
// The System screen's results page: the capacity, disk-image, snapshot and
// protected-area cards and the last command's output, in one scrolling
// column. Reads the application model and its snapshot model and
// rebuilds only the card whose inputs changed. A Show in Folder that no file
// manager answered is said in the message line under the header. Main
// thread only.

#include <QWidget>

namespace tolm::model {
class AppModel;
class SnapshotModel;
}  // namespace tolm::model
namespace tolm::ui {
class FileRevealer;
class ThemedLabel;
}  // namespace tolm::ui

class QVBoxLayout;

namespace tolm::screens {

class SystemPage final : public QWidget {
public:
    SystemPage(model::AppModel& app, model::SnapshotModel& snapshots, ui::FileRevealer& revealer,
               QWidget* parent = nullptr);

private:
    void showCapacity();
    void showDiskImages();
    void showSnapshots();
    void showProtected();
    void showOutput();

    model::AppModel& m_app;
    model::SnapshotModel& m_snapshots;
    ui::FileRevealer& m_revealer;
    QVBoxLayout* m_capacity;  // the Capacity card's rows below its eyebrow
    QWidget* m_diskCard;
    QVBoxLayout* m_diskRows;
    QVBoxLayout* m_snapshotRows;
    QWidget* m_refresh;
    ui::ThemedLabel* m_message;  // under the header; hidden while empty
    ui::ThemedLabel* m_blocked;
    ui::ThemedLabel* m_output;
};

}  // namespace tolm::screens
