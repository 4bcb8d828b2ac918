#include "app/FullDiskAccessView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/widgets/CapsuleButton.h"
#include "app/FullDiskAccessProbe.h"
#include "ui/widgets/PlainButton.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/SmallSpinner.h"
#include "ui/Symbols.h"
#include "ui/ThemedLabel.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

namespace tolm::app {
namespace {

// The lock symbol in the fixed amber.
class LockSymbol : public QWidget {
public:
    explicit LockSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::Symbols::draw(painter, QRectF(rect()), "lock.open.display", ui::paletteAmber(), 44);
    }
};

}  // namespace

void openBlockedFolder() {
    const AccessCheck check = checkFullDiskAccess();
    if (check.blockedFolder.empty()) return;
    // The refusing folder cannot be listed itself; the file manager shows it
    // selected in the folder that holds it, where its permissions can change.
    ui::desktopFileRevealer().reveal(check.blockedFolder, {});
}

FullDiskAccessView::FullDiskAccessView(std::function<void()> onGranted, QWidget* parent)
    : FullDiskAccessView(std::move(onGranted), Hooks{}, parent) {}

FullDiskAccessView::FullDiskAccessView(std::function<void()> onGranted, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_onGranted(std::move(onGranted)), m_hooks(std::move(hooks)) {
    if (!m_hooks.hasAccess) m_hooks.hasAccess = [] { return hasFullDiskAccess(); };
    if (!m_hooks.openFolder) m_hooks.openFolder = openBlockedFolder;
    setMinimumSize(kSheetSize);

    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &FullDiskAccessView::accessPollTick);

    auto* title = new ui::ThemedLabel(QStringLiteral("Tolm can't read all of your files"),
                                      ui::monoFont(20, QFont::Medium), ui::ThemeRole::ink, this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto* instructions = new ui::ThemedLabel(
        QStringLiteral("to survey your whole drive.\nOpen the folder → allow reading → come back."),
        ui::monoFont(13), ui::ThemeRole::inkSoft, this);
    instructions->setAlignment(Qt::AlignCenter);
    instructions->setWordWrap(true);

    m_open = new ui::CapsuleButton(QStringLiteral("Open Folder"), ui::monoFont(13, QFont::Medium),
                               QSize(18, 10), this);
    m_open->setFill(ui::paletteAmber());
    m_open->setTextColor(ui::amberButtonInk());
    connect(m_open, &QAbstractButton::clicked, this, &FullDiskAccessView::openFullDiskAccessSettings);

    auto* spinner = new ui::SmallSpinner(this);
    auto* waiting = new ui::ThemedLabel(QStringLiteral("waiting for access…"), ui::monoFont(11),
                                        ui::ThemeRole::inkSoft, this);
    auto* waitingRow = new QHBoxLayout;
    waitingRow->setSpacing(8);
    waitingRow->addStretch(1);
    waitingRow->addWidget(spinner, 0, Qt::AlignVCenter);
    waitingRow->addWidget(waiting, 0, Qt::AlignVCenter);
    waitingRow->addStretch(1);

    m_continue = new ui::PlainButton(QStringLiteral("Continue without it"), ui::monoFont(11),
                                     ui::ThemeRole::inkSoft, {}, this);
    connect(m_continue, &QAbstractButton::clicked, this, &FullDiskAccessView::continueWithoutAccess);

    auto* column = new QVBoxLayout(this);
    // The title is one line of 20 px monospace: a little less side padding
    // than above and below keeps it from breaking before its last word.
    column->setContentsMargins(28, 40, 28, 40);
    column->setSpacing(20);
    column->addStretch(1);
    column->addWidget(new LockSymbol(this), 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(instructions);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addLayout(waitingRow);
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void FullDiskAccessView::openFullDiskAccessSettings() { m_hooks.openFolder(); }

void FullDiskAccessView::continueWithoutAccess() {
    m_poll.stop();
    if (m_onGranted) m_onGranted();
}

void FullDiskAccessView::accessPollTick() {
    if (!m_hooks.hasAccess()) return;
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
    startAccessPolling();
}

void FullDiskAccessView::hideEvent(QHideEvent* event) {
    m_poll.stop();
    QWidget::hideEvent(event);
}

}  // namespace tolm::app
