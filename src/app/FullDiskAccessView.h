#pragma once
// The sheet that asks for read access to the user's files: it names the
// folder that refuses us and says what to do, opens that folder in the file
// manager, and waits for access by asking the probe every 1.5 seconds while
// it is on screen. It reports the end of its job through onGranted — when a
// poll finds access, or when the user continues without it — after stopping
// its timer. It never closes itself. A poll that finds another folder
// refusing us names and opens that one from then on.
// Main thread only: the timer runs on the main event loop.

#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "app/FullDiskAccessProbe.h"

namespace tolm::ui {
class CapsuleButton;
class FileRevealer;
class PlainButton;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::app {

class FullDiskAccessView : public QWidget {
public:
    static constexpr QSize kSheetSize{460, 420};
    static constexpr int kPollIntervalMs = 1500;

    struct Hooks {
        // Asked on every poll tick; checkFullDiskAccess by default.
        std::function<AccessCheck()> checkAccess;
        // Where "Open Folder" opens the refusing folder; the desktop's file
        // manager by default. Must outlive the view.
        ui::FileRevealer* desktop = nullptr;
    };

    // `check` is the probe's answer that led to the sheet.
    FullDiskAccessView(std::function<void()> onGranted, AccessCheck check, Hooks hooks, QWidget* parent = nullptr);

    // The button actions and the timer's tick.
    void openBlockedFolder();
    void continueWithoutAccess();
    void accessPollTick();

    // The folder the sheet names and opens; empty when none is known.
    const std::string& blockedFolder() const { return m_blocked; }
    // The text under the title.
    QString instructions() const;
    bool polling() const { return m_poll.isActive(); }
    const QTimer& pollTimer() const { return m_poll; }
    ui::CapsuleButton* openButton() const { return m_open; }
    // The line saying "Open Folder" found no file manager; hidden until then.
    ui::ThemedLabel* openFailure() const { return m_openFailure; }
    ui::PlainButton* continueButton() const { return m_continue; }

    // "It can't read the folder ~/.config, …" for a folder at or below
    // `home` written with "~"; without a folder, the general instructions.
    static QString instructionsFor(const std::string& folder, const std::string& home);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startAccessPolling();
    void setBlockedFolder(std::string folder);

    std::function<void()> m_onGranted;
    Hooks m_hooks;
    std::string m_blocked;
    QTimer m_poll;
    ui::ThemedLabel* m_instructions = nullptr;
    ui::CapsuleButton* m_open = nullptr;
    ui::ThemedLabel* m_openFailure = nullptr;
    ui::PlainButton* m_continue = nullptr;
};

}  // namespace tolm::app
