#include "screens/manage/PrivacyRow.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "screens/manage/PrivacyText.h"
#include "ui/Fonts.h"
#include "ui/TickMenu.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

PrivacyRow::PrivacyRow(const model::PrivacyModel::Trace& trace, std::string_view home, bool running, bool ticked,
                       QWidget* parent)
    : ui::Panel(10, parent),
      m_id(trace.id()),
      m_running(running),
      m_tick(new QCheckBox),
      m_title(new ui::ThemedLabel(privacyTraceTitle(trace), ui::uiFont(13))),
      m_detail(new ui::ThemedLabel({}, ui::uiFont(10))),
      m_size(new ui::ThemedLabel(model::formatBytes(trace.size), ui::monoFont(13, QFont::Medium))),
      m_spinner(new ui::SmallSpinner) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    m_tick->setChecked(ticked);
    m_tick->setAccessibleName(privacyTraceTitle(trace));
    // A running browser's files stay where they are, ticked or not.
    m_tick->setEnabled(!running);
    row->addWidget(m_tick, 0, Qt::AlignVCenter);
    ui::installTickMenu(this, m_tick);

    auto* globe = new ui::SymbolIcon("globe", 14, ui::ThemeRole::ink, nullptr, 20);
    globe->setFixedColor(ui::tint(model::Screen::privacy));
    row->addWidget(globe, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(1);
    text->addWidget(m_title);
    if (running) {
        m_detail->setText(privacyRunningNote(trace));
        m_detail->setRole(ui::ThemeRole::alert);
    }
    // Each location on a line of its own (Chrome's caches live in two).
    // A path may be long: the column shrinks and elides instead of widening
    // the row.
    const QStringList paths = running ? QStringList() : privacyPathTexts(trace, home);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ui::ThemedLabel* line = i == 0 ? m_detail : new ui::ThemedLabel({}, ui::uiFont(10));
        line->setFont(ui::monoFont(10));
        line->setText(paths[i]);
        // The whole path, for a line that elides; escaped, as a tooltip
        // would read a name like "<b>x" as markup.
        line->setToolTip(model::toQString(trace.paths[static_cast<std::size_t>(i)]).toHtmlEscaped());
        line->setRole(ui::ThemeRole::inkSoft);
        line->setElideMode(Qt::ElideMiddle);
        if (i > 0) m_morePaths.push_back(line);
    }
    m_detail->setMinimumWidth(40);
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(m_detail);
    for (ui::ThemedLabel* line : m_morePaths) {
        line->setMinimumWidth(40);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->addWidget(line);
    }
    row->addLayout(text, 1);

    // Turns while a clear works on the trace; the size stays until it is done.
    m_spinner->setAccessibleName(QStringLiteral("Moving to the Trash"));
    m_spinner->hide();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);

    m_size->setFixedWidth(86);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_size, 0, Qt::AlignVCenter);

    if (running) {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.6);
        setGraphicsEffect(dim);
    }
}

void PrivacyRow::setTicked(bool ticked) {
    const QSignalBlocker quiet(m_tick);
    m_tick->setChecked(ticked);
}

void PrivacyRow::setBusy(std::optional<engine::RemovalMode> going) {
    const bool busy = going.has_value();
    m_busy = busy;
    m_spinner->setVisible(busy);
    if (going) {
        m_spinner->setAccessibleName(*going == engine::RemovalMode::permanent ? QStringLiteral("Deleting permanently")
                                                                              : QStringLiteral("Moving to the Trash"));
    }
    // A trace on its way to the Trash keeps its tick as it was handed over.
    m_tick->setEnabled(!m_running && !busy);
}

}  // namespace tolm::screens
