/*
 * Builds and runs the dialog that uninstalls one application. The constructor lays out a heading,
 * a scrolling list of rows, and Cancel and Move buttons. It lists the application itself, then
 * asks AppsModel to measure the leftovers. When those come back, showLeftovers adds one row per
 * leftover, writes the summary and button text, clears m_measuring and enables Move. Move then
 * hands the app and the measured leftovers to AppsModel::uninstall and closes the sheet. Each row
 * is also recorded as text in m_rowTexts for rows().
 */
#include "screens/manage/UninstallSheet.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "screens/manage/AppsText.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

UninstallSheet::UninstallSheet(model::AppsModel& apps, model::AppsModel::AppEntry app, QWidget* parent)
    : ui::Sheet(parent), m_apps(apps), m_app(std::move(app)) {
    // The sheet has a fixed size of 560 by 420, so long names are elided rather than widening it.
    setFixedSize(kWidth, kHeight);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(16, 16, 16, 16);
    heading->setSpacing(4);
    m_title = new ui::ThemedLabel(uninstallTitle(m_app), ui::uiFont(16, QFont::DemiBold), ui::ThemeRole::ink);
    // Middle elision keeps both ends of a long application name visible.
    m_title->setElideMode(Qt::ElideMiddle);
    m_summary = new ui::ThemedLabel(QStringLiteral("measuring…"), ui::uiFont(11), ui::ThemeRole::inkSoft);
    heading->addWidget(m_title);
    heading->addWidget(m_summary);
    column->addLayout(heading);
    column->addWidget(new ui::Divider);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* rowsHost = new QWidget;
    rowsHost->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(16, 10, 16, 10);
    m_rows->setSpacing(8);
    // The stretch stays last. addRow inserts before it, so the rows are packed at the top of the
    // scroll area.
    m_rows->addStretch(1);
    scroll->setWidget(rowsHost);
    // setWidget fills the widget's background; the sheet's ground shows through instead.
    rowsHost->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    m_cancel = new ui::CapsuleButton(QStringLiteral("Cancel"), ui::CapsuleButton::Look::quiet);
    m_move = new ui::CapsuleButton(QStringLiteral("Move to Trash"), ui::uiFont(13, QFont::Medium), QSize(14, 8));
    // The fill is taken from the parent's theme, because the sheet is not shown yet when it is
    // built.
    m_move->setFill(ui::themeOf(parent).accent);
    m_move->setTextColor(ui::amberButtonInk());
    // Move starts disabled and is enabled only once showLeftovers has run.
    m_move->setEnabled(false);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_move);
    column->addLayout(buttons);
    setContent(content);
    // Return never removes: the destructive button is clicked or nothing is.
    setDefaultButton(m_cancel);

    // The application's own row is always first, named by the last part of its path.
    addRow("app", lastPathComponent(m_app.path), model::formatBytes(m_app.size));

    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_move, &QAbstractButton::clicked, this, &UninstallSheet::moveToTrash);
    // The sheet is passed as the context of the measurement. The result arrives through the
    // callback, which fills the list.
    m_apps.measureLeftovers(m_app, this, [this](std::vector<model::AppsModel::Leftover> leftovers) {
        showLeftovers(std::move(leftovers));
    });
}

QString UninstallSheet::title() const { return m_title->text(); }

QString UninstallSheet::summary() const { return m_summary->text(); }

QStringList UninstallSheet::rows() const { return m_rowTexts; }

void UninstallSheet::addRow(const std::string& symbol, const QString& name, const QString& trailing) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new ui::SymbolIcon(symbol, 14, ui::ThemeRole::inkSoft, nullptr, 18));
    auto* label = new ui::ThemedLabel(name, ui::uiFont(12), ui::ThemeRole::ink);
    label->setElideMode(Qt::ElideMiddle);
    row->addWidget(label, 1);
    row->addWidget(new ui::ThemedLabel(trailing, ui::monoFont(11), ui::ThemeRole::inkSoft));
    // Inserting at count() - 1 places the row just above the stretch. Example: with one row
    // already listed, count() is 2 (the row plus the stretch), so the new row goes to index 1.
    m_rows->insertLayout(m_rows->count() - 1, row);
    // Keeps a text copy of each row, in the order shown, for rows().
    m_rowTexts << QStringLiteral("%1 · %2").arg(name, trailing);
}

void UninstallSheet::showLeftovers(std::vector<model::AppsModel::Leftover> leftovers) {
    m_leftovers = std::move(leftovers);
    // Leftovers often share the application's name ("krita" in ~/.config,
    // ~/.cache and ~/.local/share): each is named by its whole path.
    const std::string home = m_apps.places().home;
    // own counts only the leftovers not shared with another application. Example: three leftovers,
    // one of them shared, give own = 2.
    std::size_t own = 0;
    for (const auto& leftover : m_leftovers) {
        const bool shared = !leftover.sharedWith.empty();
        own += shared ? 0 : 1;
        // A shared leftover shows the shared note where the others show their size.
        addRow("doc", model::homeRelativePath(leftover.path, home),
               shared ? sharedLeftoverNote(leftover) : model::formatBytes(leftover.size));
    }
    const qint64 total = uninstallTotal(m_app, m_leftovers);
    m_summary->setText(uninstallSummary(own, total));
    // The button's text changes once the total is known, so updateGeometry lets the layout resize
    // it.
    m_move->setText(uninstallButtonText(total));
    m_move->updateGeometry();
    // m_measuring is cleared before Move is enabled, so the guard in moveToTrash lets the first
    // click through.
    m_measuring = false;
    m_move->setEnabled(true);
}

void UninstallSheet::moveToTrash() {
    // Ignores a move while measuring, so the uninstall is never started with a leftover list that
    // is not filled in yet.
    if (m_measuring) return;
    // The moves go on in the background; the list shows the row busy meanwhile.
    m_apps.uninstall(m_app, m_leftovers);
    // accept() closes the sheet at once, while the moves are still running.
    accept();
}

}  // namespace tolm::screens
