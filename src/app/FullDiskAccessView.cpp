/*
 * Builds the sheet shown when the probe finds a folder it cannot read, and keeps that sheet in
 * step with later probes. The constructor fills in any missing hooks, lays out the widgets and
 * writes the instructions for the folder from the check it was given. While the sheet is on
 * screen, m_poll calls the checkAccess hook every kPollIntervalMs. A refusal from a different
 * folder rewrites the text and retargets Open Folder. Finding access, or the user pressing
 * Continue, stops the timer and then calls onGranted. Hiding the sheet stops polling and showing
 * it starts polling again.
 */
#include "app/FullDiskAccessView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "engine/common/PathText.h"
#include "model/HomePath.h"
#include "model/ToQString.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::app {
namespace {

// A closed padlock in the fixed amber: Tolm is kept out, not let in.
class LockSymbol : public QWidget {
public:
    // The fixed 56-pixel square gives the layout a known slot for the symbol; the symbol itself is
    // drawn at size 44 inside it.
    explicit LockSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // rect() covers the whole fixed square, so the symbol is placed within the widget's own 56
        // by 56 area.
        ui::Symbols::draw(painter, QRectF(rect()), "lock", ui::paletteAmber(), 44);
    }
};

}  // namespace

QString FullDiskAccessView::instructionsFor(const std::string& folder, const std::string& home) {
    const QString general = QStringLiteral("Open the folder \u2192 allow reading \u2192 come back.");
    // An empty folder means no refusing folder is known. Only the general text is shown, and Open
    // Folder then does nothing (see openBlockedFolder).
    if (folder.empty()) return QStringLiteral("to survey your whole drive.\n") + general;
    // The home folder itself is named in full: "the folder ~" says too little.
    const bool isHome = engine::withoutTrailingSlashes(folder) == engine::withoutTrailingSlashes(home);
    // Both paths are compared without trailing slashes, so folder "/home/user/" and home
    // "/home/user" count as the home folder and are written out in full. Any other folder goes
    // through homeRelativePath.
    const QString shown = isHome ? model::toQString(folder) : model::homeRelativePath(folder, home);
    return QStringLiteral("It can't read the folder %1,\nwhich a survey of your whole drive needs.\n").arg(shown) +
           general;
}

FullDiskAccessView::FullDiskAccessView(std::function<void()> onGranted, AccessCheck check, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_onGranted(std::move(onGranted)), m_hooks(std::move(hooks)) {
    // By default each tick probes the real home folder again with the system's file operations.
    if (!m_hooks.checkAccess) m_hooks.checkAccess = [] { return checkFullDiskAccess(); };
    // The revealer is only pointed to, not owned, so it must outlive the view.
    if (m_hooks.desktop == nullptr) m_hooks.desktop = &ui::desktopFileRevealer();
    setMinimumSize(kSheetSize);

    // The timer is only configured here; it first starts in showEvent, so a sheet that is never
    // shown never probes.
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &FullDiskAccessView::accessPollTick);

    auto* title = new ui::ThemedLabel(QStringLiteral("Tolm can't read all of your files"),
                                      ui::uiFont(20, QFont::Medium), ui::ThemeRole::ink, this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // The folder's name is outside text: a plain-text label.
    m_instructions = new ui::ThemedLabel({}, ui::uiFont(13), ui::ThemeRole::inkSoft, this);
    m_instructions->setAlignment(Qt::AlignCenter);
    m_instructions->setWordWrap(true);
    // Only the folder is taken from `check`; its hasAccess is not read. This call must come after
    // m_instructions exists, because setBlockedFolder writes into it.
    setBlockedFolder(std::move(check.blockedFolder));

    m_open = new ui::CapsuleButton(QStringLiteral("Open Folder"), ui::uiFont(13, QFont::Medium), QSize(18, 10), this);
    m_open->setFill(ui::paletteAmber());
    m_open->setTextColor(ui::amberButtonInk());
    connect(m_open, &QAbstractButton::clicked, this, &FullDiskAccessView::openBlockedFolder);
    // Said under the button when no file manager could open the folder.
    m_openFailure = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert, this);
    // Plain text, so the folder name in the message shows literally even if it contains markup
    // characters.
    m_openFailure->setTextFormat(Qt::PlainText);
    m_openFailure->setAlignment(Qt::AlignCenter);
    m_openFailure->setWordWrap(true);
    // The failure line stays hidden until the revealer calls back.
    m_openFailure->hide();

    auto* spinner = new ui::SmallSpinner(this);
    auto* waiting =
        new ui::ThemedLabel(QStringLiteral("waiting for access…"), ui::uiFont(11), ui::ThemeRole::inkSoft, this);
    auto* waitingRow = new QHBoxLayout;
    waitingRow->setSpacing(8);
    waitingRow->addStretch(1);
    waitingRow->addWidget(spinner, 0, Qt::AlignVCenter);
    waitingRow->addWidget(waiting, 0, Qt::AlignVCenter);
    waitingRow->addStretch(1);

    m_continue =
        new ui::PlainButton(QStringLiteral("Continue without it"), ui::uiFont(11), ui::ThemeRole::inkSoft, {}, this);
    connect(m_continue, &QAbstractButton::clicked, this, &FullDiskAccessView::continueWithoutAccess);

    auto* column = new QVBoxLayout(this);
    // The title is one line of 20 px text: a little less side padding than
    // above and below keeps it from breaking before its last word.
    column->setContentsMargins(28, 40, 28, 40);
    column->setSpacing(20);
    column->addStretch(1);
    column->addWidget(new LockSymbol(this), 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(m_instructions);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addWidget(m_openFailure);
    column->addLayout(waitingRow);
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void FullDiskAccessView::setBlockedFolder(std::string folder) {
    m_blocked = std::move(folder);
    // The home folder is read again on every call, so the "~" form follows the current HOME rather
    // than the HOME at construction.
    m_instructions->setText(instructionsFor(m_blocked, probeHomeFolder()));
}

QString FullDiskAccessView::instructions() const { return m_instructions->text(); }

void FullDiskAccessView::openBlockedFolder() {
    // With no known folder there is nothing to open, so a click changes nothing.
    if (m_blocked.empty()) return;
    // A message from an earlier attempt is hidden first. It shows again only if this attempt's
    // callback runs.
    m_openFailure->hide();
    // The folder itself, where its permissions can be changed.
    m_hooks.desktop->openFolder(m_blocked, [view = QPointer<FullDiskAccessView>(this), folder = m_blocked] {
        if (!view) return;
        view->m_openFailure->setText(QStringLiteral("Couldn't open %1: no file manager answered.")
                                         .arg(QFile::decodeName(QByteArray::fromStdString(folder))));
        view->m_openFailure->show();
    });
}

void FullDiskAccessView::continueWithoutAccess() {
    // The timer is stopped before reporting, so no later tick can call onGranted a second time.
    m_poll.stop();
    if (m_onGranted) m_onGranted();
}

void FullDiskAccessView::accessPollTick() {
    AccessCheck check = m_hooks.checkAccess();
    if (!check.hasAccess) {
        // The text is rewritten only when the refusing folder changes. Open Folder then targets
        // the new folder.
        if (check.blockedFolder != m_blocked) setBlockedFolder(std::move(check.blockedFolder));
        return;
    }
    // The timer is stopped before the callback, as in continueWithoutAccess, so access is reported
    // once.
    m_poll.stop();
    if (m_onGranted) m_onGranted();
}

void FullDiskAccessView::startAccessPolling() {
    // The presenter probed just before showing the sheet, so the first probe
    // here waits one interval. start() on a running timer restarts it: never
    // two timers.
    m_poll.start();
}

void FullDiskAccessView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each show starts polling again, after a hide has stopped it.
    startAccessPolling();
}

void FullDiskAccessView::hideEvent(QHideEvent* event) {
    // A hidden sheet never probes.
    m_poll.stop();
    QWidget::hideEvent(event);
}

}  // namespace tolm::app
