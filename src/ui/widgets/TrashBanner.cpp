#include "ui/widgets/TrashBanner.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

#include "engine/removal/Trash.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
TrashBanner::TrashBanner(TrashFigures figures, bool showWhenEmpty, QWidget* parent)
    : QWidget(parent),
      m_figures(figures),
      m_showWhenEmpty(showWhenEmpty),
      m_openFolder([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The icon font's glyph fills less of its em than a 13 px text symbol; a
    // 17 px em gives it the same height.
    row->addWidget(new SymbolTile("trash.fill", {30, 8, 17, 0.16f}, ThemeRole::inkSoft, this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(new ThemedLabel(tr("Trash"), uiFont(13, QFont::Medium), ThemeRole::ink, this));
    m_subtitle = new ThemedLabel({}, uiFont(11), ThemeRole::inkSoft, this);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addStretch(1);

    m_size = new ThemedLabel({}, monoFont(13, QFont::Medium), ThemeRole::inkSoft, this);
    m_spinner = new SmallSpinner(this);
    auto* empty = new CapsuleButton(tr("Empty"), CapsuleButton::Look::alert, this);
    auto* open = new CapsuleButton(tr("Open Folder"), CapsuleButton::Look::brand, this);
    m_emptyButton = empty;
    m_openButton = open;
    row->addWidget(m_size, 0, Qt::AlignVCenter);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(empty, 0, Qt::AlignVCenter);
    row->addWidget(open, 0, Qt::AlignVCenter);

    connect(empty, &QAbstractButton::clicked, this, &TrashBanner::askToEmpty);
    connect(open, &QAbstractButton::clicked, this, [this] {
        if (m_openFolder) m_openFolder(trashFolderUrl());
    });
    sync();
}

void TrashBanner::setFigures(TrashFigures figures) {
    m_figures = figures;
    sync();
}

void TrashBanner::setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }

QUrl TrashBanner::trashFolderUrl() { return QUrl::fromLocalFile(QString::fromStdString(engine::homeTrashFolder())); }

ConfirmationSheet* TrashBanner::confirmation() const { return m_confirmation; }

QString TrashBanner::subtitleText() const { return m_subtitle->text(); }

QString TrashBanner::figureText() const { return state().figure == TrashFigure::size ? m_size->text() : QString(); }

void TrashBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the taskbar is not the row appearing anew.
    if (!event->spontaneous()) emit measureWanted();
}

void TrashBanner::sync() {
    const TrashFigures& f = m_figures;
    const TrashRowState s = trashRowState(f);
    m_subtitle->setText(s.subtitle);
    m_size->setText(trashSizeText(f));
    m_size->setVisible(s.figure == TrashFigure::size);
    m_spinner->setVisible(s.figure == TrashFigure::spinner);
    m_emptyButton->setVisible(s.button == TrashButton::empty);
    m_openButton->setVisible(s.button == TrashButton::openFolder);

    if (m_confirmation) {
        // The question must match what the row offers: withdraw it once
        // "Empty" is no longer on offer, otherwise keep its size current.
        if (s.button != TrashButton::empty) {
            m_confirmation->reject();
        } else {
            m_confirmation->setMessage(confirmationText());
        }
    }

    // An explicit hide keeps the row from showing with its parent, so an
    // absent row never appears and never asks for a measurement.
    const bool visible = trashRowVisible(f, m_showWhenEmpty);
    if (!visible && !m_hiddenByRule) {
        m_hiddenByRule = true;
        hide();
    } else if (visible && m_hiddenByRule) {
        m_hiddenByRule = false;
        show();
    }
}

QString TrashBanner::confirmationText() const {
    // A no-break space keeps the amount on one line when the text wraps.
    QString amount = trashSizeText(m_figures);
    amount.replace(QLatin1Char(' '), QChar(0x00A0));
    return tr("Everything in the Trash will be deleted for good, freeing %1. This can't be undone.").arg(amount);
}

void TrashBanner::askToEmpty() {
    if (m_confirmation) return;
    Confirmation question;
    question.title = tr("Empty the Trash?");
    question.message = confirmationText();
    question.action = tr("Empty");
    const QPointer<TrashBanner> guard(this);
    m_confirmation = confirmDestructive(this, question, [guard] {
        if (guard) emit guard->emptyConfirmed();
    });
}

}  // namespace tolm::ui
