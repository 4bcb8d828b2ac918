/*
 * Decides, each time launchCheck() runs, between the welcome sheet, the access sheet and nothing,
 * from the stored onboarding flag and the access probe in the hooks. Each sheet is opened with
 * ui::openSheet over m_window and tracked by a QPointer, which reads null once the dialog is
 * destroyed. A finished connection on each sheet clears its flag and pointer when the platform
 * closes it. finishWelcome stores the flag and then re-checks access, and finishAccessOnboarding
 * closes the access sheet and then runs startScan.
 */
#include "app/LaunchFlow.h"

#include <QDialog>
#include <QWidget>

#include "app/FullDiskAccessProbe.h"
#include "app/FullDiskAccessView.h"
#include "app/OnboardingFlag.h"
#include "app/WelcomeView.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Sheet.h"

namespace tolm::app {

LaunchFlow::LaunchFlow(QWidget* window, Hooks hooks, QObject* owner)
    : QObject(owner != nullptr ? owner : window), m_window(window), m_hooks(std::move(hooks)) {
    // Filled in here so that every later call to m_hooks.checkAccess can skip the empty check; the
    // same function then goes to the access view as its poll.
    if (!m_hooks.checkAccess) m_hooks.checkAccess = [] { return checkFullDiskAccess(); };
}

QDialog* LaunchFlow::welcomeSheet() const { return m_welcomeSheet; }
QDialog* LaunchFlow::accessSheet() const { return m_accessSheet; }
WelcomeView* LaunchFlow::welcomeView() const { return m_welcomeView; }
FullDiskAccessView* LaunchFlow::accessView() const { return m_accessView; }

void LaunchFlow::launchCheck() {
    if (didOnboard()) {
        const AccessCheck check = m_hooks.checkAccess();
        setShowOnboarding(!check.hasAccess, check);
    } else {
        setShowWelcome(true);
    }
}

void LaunchFlow::finishWelcome() {
    storeDidOnboard();
    setShowWelcome(false);
    const AccessCheck check = m_hooks.checkAccess();
    setShowOnboarding(!check.hasAccess, check);
}

void LaunchFlow::finishAccessOnboarding() {
    setShowOnboarding(false);
    if (m_hooks.startScan) m_hooks.startScan();
}

void LaunchFlow::setShowWelcome(bool show) {
    m_showWelcome = show;
    if (show && m_welcomeSheet == nullptr) {
        // Opened only when no welcome sheet is up, so a repeated launchCheck keeps the sheet that
        // is already showing.
        m_welcomeView = new WelcomeView([this] { finishWelcome(); });
        ui::Sheet* sheet = ui::openSheet(m_window, m_welcomeView, WelcomeView::kSheetSize);
        sheet->setDefaultButton(m_welcomeView->primaryButton());
        m_welcomeSheet = sheet;
        // Closed by the platform (Escape, the close button): only the flag.
        connect(m_welcomeSheet, &QDialog::finished, this, [this] {
            m_showWelcome = false;
            m_welcomeSheet = nullptr;
        });
    } else if (!show && m_welcomeSheet != nullptr) {
        // The pointer is cleared and the sheet disconnected from this flow before close(), so its
        // finished handler does not run for a close the flow asked for itself.
        QDialog* sheet = m_welcomeSheet;
        m_welcomeSheet = nullptr;
        sheet->disconnect(this);
        sheet->close();
    }
}

void LaunchFlow::setShowOnboarding(bool show, const AccessCheck& check) {
    m_showOnboarding = show;
    // An access sheet that is already up keeps the AccessCheck it was built with; a newer `check`
    // is used only when a sheet has to be made.
    if (show && m_accessSheet == nullptr) {
        m_accessView = new FullDiskAccessView([this] { finishAccessOnboarding(); }, check,
                                              FullDiskAccessView::Hooks{m_hooks.checkAccess, m_hooks.desktop});
        ui::Sheet* sheet = ui::openSheet(m_window, m_accessView, FullDiskAccessView::kSheetSize);
        sheet->setDefaultButton(m_accessView->openButton());
        m_accessSheet = sheet;
        connect(m_accessSheet, &QDialog::finished, this, [this] {
            m_showOnboarding = false;
            m_accessSheet = nullptr;
        });
    } else if (!show && m_accessSheet != nullptr) {
        QDialog* sheet = m_accessSheet;
        m_accessSheet = nullptr;
        sheet->disconnect(this);
        sheet->close();
    }
}

}  // namespace tolm::app
