/*
 * Builds the sheet once, in its constructor, as one column: a header with a mark and the title,
 * labels for the message, summary, paths, kept note and kept paths, then a row of buttons pushed
 * to the right. Each label is also recorded in m_labels, so text() reads them back in the order
 * they are shown. The height is fixed to what the column needs at kWidth. This is set after
 * building, and again when setMessage changes the sentence, because wrapped labels grow with their
 * text. confirmDestructive builds the sheet and opens it with open(), which returns at once.
 */
#include "ui/widgets/ConfirmDestructive.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/FormatBytes.h"
#include "ui/Fonts.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
namespace {

constexpr int kPadding = 20;

// One path a line; a path too long for the sheet loses its middle, so its
// start and its last component stay readable.
QString pathLines(const QStringList& lines, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList shown;
    // Each path is elided separately to the width the caller passes, so one long path does not
    // shorten the others.
    for (const QString& line : lines) shown << metrics.elidedText(line, Qt::ElideMiddle, width);
    return shown.join(QLatin1Char('\n'));
}

}  // namespace

QStringList ConfirmationSheet::listed(const QStringList& paths) {
    // With 15 paths this keeps the first 12 and adds "… and 3 more". With 12 or fewer, every path
    // is shown and no extra line is added.
    QStringList shown = paths.mid(0, kMaxListed);
    if (paths.size() > kMaxListed) {
        shown << QStringLiteral("\u2026 and %1 more").arg(paths.size() - kMaxListed);
    }
    return shown;
}

QString ConfirmationSheet::summary(const Confirmation& question) {
    const auto count = question.paths.size();
    // Only a count of exactly 1 takes the singular noun: 0 items, 1 item, 3 items.
    QString text = QStringLiteral("%1 %2").arg(count).arg(count == 1 ? question.itemNoun : question.itemsNoun);
    if (question.bytes)
        text += QStringLiteral(" \u00B7 ") + model::formatFreedBytes(*question.bytes, true, question.bytesMayBeShared);
    return text;
}

ConfirmationSheet::ConfirmationSheet(const Confirmation& question, std::function<void()> onConfirm, QWidget* parent)
    : Sheet(parent) {
    setWindowTitle(question.title);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    // An empty action label puts the sheet in inform mode: an info mark in the accent colour, an
    // "OK" button in the brand look, and no confirm button.
    const bool destructive = !question.action.isEmpty();
    auto* mark = new SymbolIcon(destructive ? "exclamationmark.triangle.fill" : "info.circle", 22,
                                destructive ? ThemeRole::alert : ThemeRole::accent, this);
    header->addWidget(mark, 0, Qt::AlignTop);
    auto* title = new ThemedLabel(question.title, uiFont(15, QFont::DemiBold), ThemeRole::ink, this);
    title->setWordWrap(true);
    // The title is recorded too, so text() starts with it even though addLabel did not make it.
    m_labels << title;
    header->addWidget(title, 1);
    column->addLayout(header);

    m_message = addLabel(column, question.message, uiFont(13), int(ThemeRole::ink));
    // The message label is made even when empty, so setMessage can show it later.
    m_message->setVisible(!question.message.isEmpty());
    if (!question.paths.isEmpty()) {
        addLabel(column, summary(question), uiFont(12, QFont::Medium), int(ThemeRole::inkSoft));
        // The path lines are elided to the inside width: 440 − 2 × 20 = 400 px.
        addLabel(column, pathLines(listed(question.paths), monoFont(11), kWidth - 2 * kPadding), monoFont(11),
                 int(ThemeRole::ink));
    }
    if (!question.keptNote.isEmpty()) addLabel(column, question.keptNote, uiFont(12), int(ThemeRole::inkSoft));
    if (!question.keptPaths.isEmpty()) {
        addLabel(column, pathLines(listed(question.keptPaths), monoFont(11), kWidth - 2 * kPadding), monoFont(11),
                 int(ThemeRole::inkSoft));
    }

    column->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new CapsuleButton(destructive ? QStringLiteral("Cancel") : QStringLiteral("OK"),
                                 destructive ? CapsuleButton::Look::quiet : CapsuleButton::Look::brand, this);
    m_cancel->setPadding(QSize(16, 7));
    // Cancel or OK rejects the dialog and never runs onConfirm.
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    if (destructive) {
        m_confirm = new CapsuleButton(question.action, CapsuleButton::Look::alert, this);
        m_confirm->setPadding(QSize(16, 7));
        // The sheet is hidden before the removal runs, so a failure message
        // shows over the window, not under a closing sheet.
        connect(m_confirm, &QAbstractButton::clicked, this, [this, onConfirm = std::move(onConfirm)] {
            accept();
            // An empty std::function is skipped, so the sheet just closes.
            if (onConfirm) onConfirm();
        });
        buttons->addWidget(m_confirm);
    }
    column->addLayout(buttons);
    // A removal is never the default: Return cancels.
    setDefaultButton(m_cancel);
    m_cancel->setFocus();
    fitHeight();
}

ThemedLabel* ConfirmationSheet::addLabel(QVBoxLayout* column, const QString& text, const QFont& font, int role) {
    auto* label = new ThemedLabel(text, font, ThemeRole(role), this);
    label->setWordWrap(true);
    // The text cannot be selected or focused.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labels << label;
    column->addWidget(label);
    return label;
}

void ConfirmationSheet::setMessage(const QString& message) {
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    fitHeight();
}

void ConfirmationSheet::fitHeight() {
    QLayout* column = layout();
    // Activating first makes the layout take in changed or hidden labels before it is measured.
    // The height-for-width at kWidth counts wrapped lines; sizeHint is used only when no child
    // wraps.
    column->activate();
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(kWidth) : sizeHint().height());
}

QString ConfirmationSheet::text() const {
    QStringList lines;
    for (const ThemedLabel* label : m_labels) {
        // Hidden labels (an empty message) and empty ones add no line.
        if (!label->isHidden() && !label->text().isEmpty()) lines << label->text();
    }
    return lines.join(QLatin1Char('\n'));
}

ConfirmationSheet* confirmDestructive(QWidget* parent, const Confirmation& question, std::function<void()> onConfirm) {
    auto* sheet = new ConfirmationSheet(question, std::move(onConfirm), parent);
    // The sheet is returned open, so the caller can still update it, for example through
    // setMessage.
    sheet->open();
    return sheet;
}

}  // namespace tolm::ui
