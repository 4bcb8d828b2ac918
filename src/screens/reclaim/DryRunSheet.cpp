/*
 * Builds the clean-up review sheet as two faces in a stacked layout. Face 0 holds the review list,
 * the permanent-deletion box, Cancel and confirm, and serves both the review and cleaning phases.
 * Face 1 holds the result mark, the texts, the failures and the Trash buttons, and serves the done
 * phase. Confirm hands the fixed items to the CleanupRun and moves to cleaning; the run's
 * isCleaningChanged signal then moves the sheet to done and fills face 1 through showDone. From
 * done, "Empty Trash" asks the run to empty the Trash, and its emptyingTrashChanged signal fills
 * face 1 again.
 */
#include "screens/reclaim/DryRunSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "model/CleanupRun.h"
#include "model/HomePath.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "screens/reclaim/ReviewList.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/GlowMark.h"
#include "ui/widgets/Pane.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using ui::CapsuleButton;
using ui::ThemedLabel;
using ui::ThemeRole;

namespace {

// Colour of the success mark, and of the explanation after a Trash emptying that went well.
const QColor kGreen(50, 199, 123);

// A capsule whose fill and text colour are set explicitly rather than taken from a look; used for
// the done face's "Empty Trash" and "Done" buttons.
CapsuleButton* fixedCapsule(const QString& text, const QFont& font, QSize padding, const QColor& fill,
                            const QColor& ink) {
    auto* button = new CapsuleButton(text, font, padding);
    button->setFill(fill);
    button->setTextColor(ink);
    return button;
}

}  // namespace

// m_items is declared before m_home, so the list model receives home before m_home moves it out;
// swapping the two declarations would hand the model a moved-from string.
DryRunSheet::DryRunSheet(model::CleanupRun& cleanup, std::vector<engine::Reclaimable> items,
                         const QString& heldBackNote, bool hardDeleteDefault, std::string home, QWidget* parent)
    : QWidget(parent),
      m_cleanup(cleanup),
      m_items(new ReviewListModel(std::move(items), home, this)),
      m_home(std::move(home)) {
    setFixedSize(kWidth, kHeight);
    m_faces = new QStackedLayout(this);
    // Face order matters: setPhase shows index 1 only for done, so the review face must be added
    // first.
    m_faces->addWidget(buildReview(heldBackNote));
    m_faces->addWidget(buildDone());
    // Ticking the box emits toggled, which already runs followHardDelete. The explicit call below
    // covers an unticked default, where no toggled is emitted, and gives the confirm button its
    // first text.
    m_hardDeleteBox->setChecked(hardDeleteDefault);
    followHardDelete();

    // Only the end of a clean-up this sheet started counts: the phase must be cleaning and the run
    // must report it is no longer cleaning; any other change of the flag is ignored.
    connect(&m_cleanup, &model::CleanupRun::isCleaningChanged, this, [this] {
        if (m_phase == Phase::cleaning && !m_cleanup.isCleaning()) {
            setPhase(Phase::done);
            showDone();
        }
    });
    // Reacts only after startEmptying set m_emptyingStarted, and only once the run reports it has
    // stopped emptying; the flag's rise to true is skipped. showDone then runs again with
    // m_trashEmptied set, which changes the texts and hides the failure list.
    connect(&m_cleanup, &model::CleanupRun::emptyingTrashChanged, this, [this] {
        if (!m_emptyingStarted) return;
        if (m_cleanup.emptyingTrash()) return;
        m_trashEmptied = true;
        m_emptySpinner->hide();
        showDone();
    });
}

// The items live in the list model, filled once in the constructor; the sheet keeps no list of its
// own.
const std::vector<engine::Reclaimable>& DryRunSheet::items() const { return m_items->items(); }

QWidget* DryRunSheet::buildReview(const QString& heldBackNote) {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(6);
    header->addWidget(new ThemedLabel(QStringLiteral("Review cleanup"), ui::uiFont(16, QFont::DemiBold)));
    // Needs m_items, which the constructor's initialiser list has already built.
    m_counts = new ThemedLabel(reviewCountsLine(items()), ui::uiFont(12), ThemeRole::inkSoft);
    header->addWidget(m_counts);
    m_heldBack = new ThemedLabel(heldBackNote, ui::uiFont(12));
    m_heldBack->setFixedColor(ui::paletteRust());
    m_heldBack->setWordWrap(true);
    // An empty note hides the line, and heldBackText then returns an empty string.
    m_heldBack->setVisible(!heldBackNote.isEmpty());
    header->addWidget(m_heldBack);
    column->addLayout(header);
    column->addWidget(new ui::Divider);

    // The list only displays the items: no selection, no focus, uniform row heights so layout
    // needs no per-row measuring, and a transparent background over the sheet.
    m_list = new QListView;
    m_list->setModel(m_items);
    m_list->setItemDelegate(new ReviewRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    column->addWidget(m_list, 1);
    column->addWidget(new ui::Divider);

    auto* footer = new ui::Pane;
    footer->setObjectName(QStringLiteral("reviewFooter"));
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 16, 16, 16);
    footerColumn->setSpacing(12);
    m_hardDeleteBox = new QCheckBox(QStringLiteral("Delete permanently instead of moving to Trash — irreversible"));
    m_hardDeleteBox->setFont(ui::uiFont(11));
    connect(m_hardDeleteBox, &QCheckBox::toggled, this, [this] { followHardDelete(); });
    footerColumn->addWidget(m_hardDeleteBox);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    m_cancel = new CapsuleButton(QStringLiteral("Cancel"), CapsuleButton::Look::quiet);
    connect(m_cancel, &QAbstractButton::clicked, this, &DryRunSheet::cancel);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    m_spinner = new ui::SmallSpinner;
    m_spinner->hide();
    buttons->addWidget(m_spinner);
    buttons->addSpacing(6);
    m_cleaningLabel = new ThemedLabel(QStringLiteral("Cleaning…"), ui::uiFont(12), ThemeRole::inkSoft);
    m_cleaningLabel->hide();
    buttons->addWidget(m_cleaningLabel);
    buttons->addSpacing(12);
    // Starts without text; followHardDelete sets its label and colours from the box.
    m_confirm = new CapsuleButton(QString(), ui::uiFont(13, QFont::Medium), QSize(16, 8));
    connect(m_confirm, &QAbstractButton::clicked, this, &DryRunSheet::confirm);
    buttons->addWidget(m_confirm);
    footerColumn->addLayout(buttons);
    column->addWidget(footer);
    return face;
}

QWidget* DryRunSheet::buildDone() {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    // The done face's mark: an 84 px disc blurred by 24 px, at half opacity.
    // The box holds the whole glow (66 px out) with a little to spare, so no
    // edge cuts it square.
    m_mark = new ui::GlowMark("checkmark.circle.fill", kGreen, {136, 66, 0.5, 42.0 / 66.0 * 0.6, 54});
    column->addWidget(m_mark, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    // Headline, summary and explanation stay empty until showDone fills them.
    m_headline = new ThemedLabel({}, ui::uiFont(22, QFont::Bold));
    m_headline->setAlignment(Qt::AlignHCenter);
    texts->addWidget(m_headline);
    m_summary = new ThemedLabel({}, ui::uiFont(13), ThemeRole::inkSoft);
    m_summary->setAlignment(Qt::AlignHCenter);
    texts->addWidget(m_summary);
    column->addLayout(texts);

    m_explanation = new ThemedLabel({}, ui::uiFont(12), ThemeRole::inkSoft);
    // Wrapped within 420 px, centred: the label spans the sheet and keeps
    // the rest as margins, so its height follows its width.
    const int inner = kWidth - 2 * 24;
    m_explanation->setAlignment(Qt::AlignHCenter);
    m_explanation->setWordWrap(true);
    // With kWidth 620, inner is 620 − 48 = 572 px, so each side gets (572 − 420) / 2 = 76 px of
    // margin, leaving 420 px for the text.
    m_explanation->setContentsMargins((inner - 420) / 2, 0, (inner - 420) / 2, 0);
    column->addWidget(m_explanation);
    m_failures = new ThemedLabel({}, ui::monoFont(11), ThemeRole::inkSoft);
    m_failures->setAlignment(Qt::AlignHCenter);
    m_failures->setWordWrap(true);
    m_failures->setContentsMargins(20, 0, 20, 0);
    m_failures->hide();
    column->addWidget(m_failures);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_keep = new CapsuleButton(QStringLiteral("Keep in Trash"), ui::uiFont(13), QSize(18, 9));
    m_keep->setLook(CapsuleButton::Look::quiet);
    connect(m_keep, &QAbstractButton::clicked, this, &DryRunSheet::finish);
    buttons->addWidget(m_keep);
    m_emptySpinner = new ui::SmallSpinner;
    m_emptySpinner->hide();
    buttons->addWidget(m_emptySpinner);
    m_empty = fixedCapsule(QStringLiteral("Empty Trash & free space"), ui::uiFont(13, QFont::DemiBold), QSize(18, 9),
                           ui::paletteRust(), Qt::white);
    connect(m_empty, &QAbstractButton::clicked, this, &DryRunSheet::startEmptying);
    buttons->addWidget(m_empty);
    m_done = fixedCapsule(QStringLiteral("Done"), ui::uiFont(13, QFont::DemiBold), QSize(22, 9), ui::paletteAmber(),
                          ui::amberButtonInk());
    connect(m_done, &QAbstractButton::clicked, this, &DryRunSheet::finish);
    buttons->addWidget(m_done);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return face;
}

bool DryRunSheet::hardDelete() const { return m_hardDeleteBox->isChecked(); }

// The confirm label depends on the items and the choice. The fill turns rust and the ink white
// when deletion is permanent, and amber otherwise. The box's text colour is set through its own
// palette, so a palette change of the sheet has to run this again.
void DryRunSheet::followHardDelete() {
    const bool on = hardDelete();
    m_confirm->setText(confirmLabel(items(), on));
    m_confirm->setFill(on ? ui::paletteRust() : ui::paletteAmber());
    m_confirm->setTextColor(on ? QColor(Qt::white) : ui::amberButtonInk());
    QPalette palette = m_hardDeleteBox->palette();
    palette.setColor(QPalette::WindowText, on ? ui::paletteRust() : ui::themeOf(this).inkSoft);
    m_hardDeleteBox->setPalette(palette);
    // Stays off for an empty item list and outside review, matching confirm's own guard.
    m_confirm->setEnabled(!items().empty() && m_phase == Phase::review);
}

void DryRunSheet::setPhase(Phase phase) {
    // A repeated call with the current phase changes nothing and emits no phaseChanged.
    if (phase == m_phase) return;
    m_phase = phase;
    const bool cleaning = phase == Phase::cleaning;
    // Only the review phase accepts input. Cleaning and done both leave the box and buttons
    // disabled, and the spinner with "Cleaning…" shows only while cleaning.
    m_hardDeleteBox->setEnabled(phase == Phase::review);
    m_cancel->setEnabled(phase == Phase::review);
    m_confirm->setEnabled(phase == Phase::review && !items().empty());
    m_spinner->setVisible(cleaning);
    m_cleaningLabel->setVisible(cleaning);
    // Index 0 serves both review and cleaning.
    m_faces->setCurrentIndex(phase == Phase::done ? 1 : 0);
    emit phaseChanged();
}

void DryRunSheet::confirm() {
    if (m_phase != Phase::review || items().empty()) return;
    // The choice is recorded at confirm time, and the done texts later describe this choice rather
    // than the box's current state.
    m_cleanedHardDelete = hardDelete();
    setPhase(Phase::cleaning);
    m_cleanup.clean(items(), m_cleanedHardDelete);
}

void DryRunSheet::startEmptying() {
    // Ignores a second click and any call outside done; the button is disabled and relabelled so
    // the wait stays visible.
    if (m_phase != Phase::done || m_emptyingStarted) return;
    m_emptyingStarted = true;
    m_empty->setEnabled(false);
    m_empty->setText(QStringLiteral("Emptying…"));
    m_emptySpinner->show();
    m_cleanup.emptyTrash();
}

void DryRunSheet::showDone() {
    // The facts come from the run's latest results. The emptying result is added only after the
    // Trash was emptied and the run holds such a result.
    DoneFacts facts = doneFacts(m_cleanup, m_cleanedHardDelete);
    facts.trashEmptied = m_trashEmptied;
    if (m_trashEmptied && m_cleanup.lastEmptying()) facts.emptying = *m_cleanup.lastEmptying();
    const DoneTexts texts = doneTexts(facts);
    // Green after a clean-up that removed something, rust when nothing went
    // as asked.
    m_mark->setColor(texts.success ? kGreen : ui::paletteRust());
    m_mark->setSymbol(texts.success ? "checkmark.circle.fill" : "exclamationmark.triangle.fill");
    m_headline->setText(texts.headline);
    m_summary->setText(texts.summary);
    m_explanation->setText(texts.explanation);
    // The explanation turns green only when the emptying followed a successful clean-up; otherwise
    // nullopt returns the label to its theme colour.
    const bool emptiedFine = m_trashEmptied && texts.success;
    m_explanation->setFixedColor(emptiedFine ? std::optional<QColor>(kGreen) : std::nullopt);

    std::vector<std::pair<std::string, std::string>> failed;
    // After an emptying, the items that failed are no longer listed: failed stays empty and the
    // label hides.
    if (!m_trashEmptied) {
        for (const auto& record : m_cleanup.failures()) failed.emplace_back(record.item.path, record.outcome.message);
    }
    // Paths under m_home are written with "~", as in the review rows.
    m_failures->setText(model::homeRelativeText(failureLines(failed), m_home));
    m_failures->setVisible(!failed.empty());

    // Emptying the Trash is offered only when this clean-up put something in
    // it; otherwise (and once it is emptied) "Done" is the only way out.
    const bool offer = texts.offerEmptyTrash;
    // offerEmptyTrash chooses between the Keep/Empty pair and the single Done button; the two
    // never show together.
    m_keep->setVisible(offer);
    m_empty->setVisible(offer);
    m_done->setVisible(!offer);
}

void DryRunSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Recomputes the palette-based colours, including the box's inkSoft text, for the new theme.
    if (event->type() == QEvent::PaletteChange) followHardDelete();
}

void DryRunSheet::cancel() {
    if (m_phase != Phase::review) return;
    // The callbacks are optional, and an unset one is skipped.
    if (onDismiss) onDismiss();
}

void DryRunSheet::finish() {
    if (m_phase != Phase::done) return;
    if (onDismiss) onDismiss();
    if (onRescan) onRescan();
}

void DryRunSheet::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed in every phase, so it never passes on to the parent widget; outside
    // review, cancel ignores it and the sheet stays open.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString DryRunSheet::countsText() const { return m_counts->text(); }
// isVisibleTo checks the label's visibility relative to the sheet, so these accessors work even
// while the sheet itself is not shown; a hidden label reads as an empty string.
QString DryRunSheet::heldBackText() const { return m_heldBack->isVisibleTo(this) ? m_heldBack->text() : QString(); }
QString DryRunSheet::headline() const { return m_headline->text(); }
QString DryRunSheet::summary() const { return m_summary->text(); }
QString DryRunSheet::explanation() const { return m_explanation->text(); }
QString DryRunSheet::failureText() const { return m_failures->isVisibleTo(this) ? m_failures->text() : QString(); }

}  // namespace tolm::screens
