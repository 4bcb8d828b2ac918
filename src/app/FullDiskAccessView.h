#pragma once
// The sheet that asks for read access to the user's files: it says what to
// do, opens the folder that refuses us, and waits for access by asking the
// probe every 1.5 seconds while it is on screen. It reports the end of its
// job through onGranted — when a poll finds access, or when the user
// continues without it — after stopping its timer. It never closes itself.
// Main thread only: the timer runs on the main event loop.

#include <QTimer>
#include <QWidget>

#include <functional>

namespace tolm::ui {
class CapsuleButton;
class PlainButton;
}

namespace tolm::app {


class FullDiskAccessView : public QWidget {
public:
    static constexpr QSize kSheetSize{460, 420};
    static constexpr int kPollIntervalMs = 1500;

    struct Hooks {
        // Asked on every poll tick; hasFullDiskAccess by default.
        std::function<bool()> hasAccess;
        // "Open Folder"; opens the refusing folder by default.
        std::function<void()> openFolder;
    };

    explicit FullDiskAccessView(std::function<void()> onGranted, QWidget* parent = nullptr);
    FullDiskAccessView(std::function<void()> onGranted, Hooks hooks, QWidget* parent = nullptr);

    // The button actions and the timer's tick.
    void openFullDiskAccessSettings();
    void continueWithoutAccess();
    void accessPollTick();

    bool polling() const { return m_poll.isActive(); }
    const QTimer& pollTimer() const { return m_poll; }
    ui::CapsuleButton* openButton() const { return m_open; }
    ui::PlainButton* continueButton() const { return m_continue; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startAccessPolling();

    std::function<void()> m_onGranted;
    Hooks m_hooks;
    QTimer m_poll;
    ui::CapsuleButton* m_open = nullptr;
    ui::PlainButton* m_continue = nullptr;
};

// Shows the first probed folder that refuses us in the file manager (selected
// in the folder holding it), where the user can change its permissions;
// nothing when no folder refuses.
void openBlockedFolder();

}  // namespace tolm::app
