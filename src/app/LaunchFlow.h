#pragma once
// The launch flow of one main window: the welcome pages until they have been
// completed once, then — when the probe finds no access — the access sheet,
// which ends by starting the first survey. With access present no survey
// starts by itself.
//
// The window calls launchCheck() each time it is shown. Both sheets are
// window-modal dialogs over that window. A sheet closed by the platform
// (Escape, the close button) only clears its flag: the onboarding flag stays
// unset after the welcome sheet, and no survey starts after the access sheet.
// Main thread only.

#include <QObject>
#include <QPointer>

#include <functional>

#include "app/FullDiskAccessProbe.h"

class QDialog;
class QWidget;

namespace tolm::ui {
class FileRevealer;
}

namespace tolm::app {

class FullDiskAccessView;
class WelcomeView;

class LaunchFlow : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // checkFullDiskAccess by default; also the access sheet's poll.
        std::function<AccessCheck()> checkAccess;
        // AppModel::startScan in the application.
        std::function<void()> startScan;
        // Where the access sheet opens the refusing folder; the desktop's
        // file manager when null. Must outlive the flow.
        ui::FileRevealer* desktop = nullptr;
    };

    // `window` presents the sheets; `owner` (the window when null) owns this
    // flow.
    LaunchFlow(QWidget* window, Hooks hooks, QObject* owner = nullptr);

    // Welcome pages when onboarding was never completed; otherwise the access
    // sheet when access is missing. A sheet already up stays as it is.
    void launchCheck();
    // The welcome pages' onFinish: stores the flag, closes the welcome sheet
    // and asks for access when it is missing.
    void finishWelcome();
    // The access sheet's onGranted: closes it and starts a survey.
    void finishAccessOnboarding();

    bool showWelcome() const { return m_showWelcome; }
    bool showOnboarding() const { return m_showOnboarding; }
    // The sheets on screen, or null.
    QDialog* welcomeSheet() const;
    QDialog* accessSheet() const;
    WelcomeView* welcomeView() const;
    FullDiskAccessView* accessView() const;

private:
    void setShowWelcome(bool show);
    // `check` is the probe's answer the sheet names its folder from.
    void setShowOnboarding(bool show, const AccessCheck& check = {});

    QWidget* m_window;
    Hooks m_hooks;
    bool m_showWelcome = false;
    bool m_showOnboarding = false;
    QPointer<QDialog> m_welcomeSheet;
    QPointer<QDialog> m_accessSheet;
    QPointer<WelcomeView> m_welcomeView;
    QPointer<FullDiskAccessView> m_accessView;
};

}  // namespace tolm::app
