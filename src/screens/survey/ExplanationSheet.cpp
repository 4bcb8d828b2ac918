/*
 * Builds a fixed-width sheet from the note that engine::explain returns for a path. The sheet
 * holds a header with a question-mark symbol and the note's title, then the wrapped text, a safety
 * badge with an optional "regenerates" label, the home-relative path, and a Done button wired to
 * accept(). The accessors read back what those widgets hold. The height is measured once at the
 * end of construction from the laid-out column. openExplanationSheet creates a sheet and shows it
 * with open().
 */
#include "screens/survey/ExplanationSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QVBoxLayout>

#include "engine/reclaim/PathNote.h"
#include "model/HomePath.h"
#include "model/ToQString.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

// Used both as the sheet's fixed width and as the width its height is measured for.
constexpr int kWidth = 380;
constexpr int kPadding = 20;

// The path on at most two lines, its middle left out when it is longer, so
// both its start and its last component stay visible.
class PathText : public QWidget {
public:
    // The height is two line spacings of the 10-point mono font, whatever the path's length.
    PathText(QString path, QWidget* parent) : QWidget(parent), m_path(std::move(path)) {
        setFont(ui::monoFont(10));
        const QFontMetrics fm(font());
        setFixedHeight(fm.lineSpacing() * 2);
    }
    const QString& path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(ui::themeOf(this).inkSoft);
        const QFontMetrics fm(font());
        // Two lines' worth, less a margin for where the wrap falls.
        const int room = 2 * width() - 4 * fm.averageCharWidth();
        // Example: at width 300 with an average character width of 6, room is 600 - 24 = 576
        // pixels of one-line text. ElideMiddle cuts characters from the middle until the text
        // fits, and WrapAnywhere then breaks what is left over the two lines.
        const QString shown = fm.elidedText(m_path, Qt::ElideMiddle, room);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        p.drawText(QRectF(rect()), shown, option);
    }

private:
    QString m_path;
};

}  // namespace

ExplanationSheet::ExplanationSheet(const std::string& path, const std::string& home, QWidget* parent)
    : ui::Sheet(parent) {
    setFixedWidth(kWidth);
    // The note supplies the title, the text, the safety grade and whether the regenerates label is
    // shown.
    const engine::PathNote note = engine::explain(path);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* symbol = new ui::SymbolIcon("questionmark.circle.fill", 22, ui::ThemeRole::accent, this);
    m_title =
        new ui::ThemedLabel(model::toQString(note.title), ui::uiFont(17, QFont::DemiBold), ui::ThemeRole::ink, this);
    m_title->setElideMode(Qt::ElideRight);
    // With the Ignored horizontal policy the title may shrink below its text width, so a long
    // title is elided on the right rather than pushing against the fixed sheet width.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(symbol);
    header->addWidget(m_title, 1);
    column->addLayout(header);

    m_text = new ui::ThemedLabel(model::toQString(note.text), ui::uiFont(13), ui::ThemeRole::ink, this);
    m_text->setWordWrap(true);
    column->addWidget(m_text);

    auto* safetyRow = new QHBoxLayout;
    safetyRow->setSpacing(8);
    m_capsule = new ui::SafetyBadge(note.safety, this);
    safetyRow->addWidget(m_capsule);
    m_badge = new ui::ThemedLabel(QStringLiteral("regenerates"), ui::uiFont(11), ui::ThemeRole::inkSoft, this);
    // The label is always created and only hidden, which is what showsBadge() tests.
    m_badge->setVisible(note.regeneratesTag);
    safetyRow->addWidget(m_badge);
    safetyRow->addStretch(1);
    column->addLayout(safetyRow);

    // m_path is stored as a plain QWidget, and pathText() casts it back to PathText, so this
    // member must stay a PathText.
    m_path = new PathText(model::homeRelativePath(path, home), this);
    column->addWidget(m_path);

    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    m_done = new ui::CapsuleButton(QStringLiteral("Done"), ui::CapsuleButton::Look::brand, this);
    m_done->setPadding(QSize(16, 7));
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    // Making Done the default button lets Return accept the sheet.
    setDefaultButton(m_done);
    doneRow->addWidget(m_done);
    column->addLayout(doneRow);
    // Exactly the column's width; the height follows the wrapped text.
    column->activate();
    // activate() settles the layout before it is measured. The word-wrapped text normally gives
    // the column height-for-width, and then the height at kWidth is used; otherwise the size
    // hint's height is used.
    setFixedHeight(column->hasHeightForWidth() ? column->totalHeightForWidth(kWidth) : sizeHint().height());
}

QString ExplanationSheet::title() const { return m_title->text(); }
QString ExplanationSheet::text() const { return m_text->text(); }
QString ExplanationSheet::capsuleText() const { return m_capsule->label(); }
// Tests isHidden() rather than isVisible(), so the answer is right even before the sheet is on
// screen.
bool ExplanationSheet::showsBadge() const { return !m_badge->isHidden(); }
QString ExplanationSheet::pathText() const { return static_cast<PathText*>(m_path)->path(); }

ExplanationSheet* openExplanationSheet(const std::string& path, const std::string& home, QWidget* parent) {
    auto* sheet = new ExplanationSheet(path, home, parent);
    // open() returns at once, so the caller gets the sheet while it is still showing.
    sheet->open();
    return sheet;
}

}  // namespace tolm::screens
