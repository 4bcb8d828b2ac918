#pragma once
// The sheet of folder changes between the last two surveys that recorded
// folder sizes: folders that grew, appeared and vanished, each list capped at
// kRowsPerSection rows under a heading that counts the whole list. It only
// shows the lists it is given and closes on "Done" (the default button, so
// Return closes it). Paths are shown as plain text. A sheet over its
// parent's window, in that window's palette; each section's colour is
// deepened where the palette's ground needs it for the amounts to read.
// Open it with open(). Main thread only.

#include <QColor>

#include <optional>
#include <vector>

#include "model/HistoryFigures.h"
#include "ui/widgets/Sheet.h"

namespace tolm::ui {
class SymbolIcon;
class ThemedLabel;
struct TolmTheme;
}  // namespace tolm::ui

namespace tolm::screens {

class ChangesSheet : public ui::Sheet {
    Q_OBJECT
public:
    inline static constexpr int kRowsPerSection = 12;
    inline static constexpr int kWidth = 560;
    inline static constexpr int kHeight = 460;

    explicit ChangesSheet(const model::FolderChanges& changes, QWidget* parent = nullptr);

    // "Grew (14)", "Appeared (2)", ... as given to the section captions (the
    // caption shows them upper-cased), in display order.
    QStringList sectionHeadings() const { return m_headings; }
    // The amount texts of one section's rows, in order ("+1.2 GB", "−3 MB").
    QStringList amountTexts(int section) const;
    // The name line of one section's rows, in order.
    QStringList nameTexts(int section) const;
    QWidget* doneButton() const { return m_done; }

    // "+" and the growth, "+" and the new size, "−" (U+2212) and the old size.
    enum class Kind { grew, appeared, gone };
    static QString amountText(const model::FolderChange& change, Kind kind);

    // A section's colour (icon and amount) as shown on the sheet's ground:
    // deepened where needed so the amounts read there.
    static QColor sectionInk(const QColor& color, const ui::TolmTheme& theme);

protected:
    void changeEvent(QEvent* event) override;

private:
    // `color` none: the palette's accent.
    QWidget* buildSection(const QString& word, const std::vector<model::FolderChange>& list,
                          std::optional<QColor> color, Kind kind);
    void recolour();

    // The rows drawn in their section's colour.
    struct Tinted {
        std::optional<QColor> color;
        ui::SymbolIcon* icon;
        ui::ThemedLabel* amount;
    };
    std::vector<Tinted> m_tinted;
    QStringList m_headings;
    QList<QWidget*> m_sections;
    QWidget* m_done = nullptr;
};

}  // namespace tolm::screens
