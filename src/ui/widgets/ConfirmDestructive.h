#pragma once
// The one question asked before anything is removed: a sheet over the
// window with a title, an optional sentence, a line with how many items go
// and how much space they take, the paths that go (the first kMaxListed,
// then "… and N more"), optionally a note on paths that stay and those
// paths, and two capsule buttons: Cancel (the default, also Escape) and the
// destructive action in the alert colour. Nothing happens until the action
// is clicked; then `onConfirm` runs once, after the sheet has closed. With no
// action label the sheet only informs and offers "OK". Every text is shown as
// plain text. Main thread only.

#include <QStringList>

#include <functional>
#include <optional>

#include "ui/widgets/Sheet.h"

class QVBoxLayout;

namespace tolm::ui {

class CapsuleButton;
class ThemedLabel;

struct Confirmation {
    QString title;                                // "Move 3 folders to the Trash?"
    QString message;                              // a sentence under the title; may be empty
    QStringList paths;                            // what goes, as the user saw it
    std::optional<qint64> bytes;                  // shown with the count of paths when given
    bool bytesMayBeShared = false;                // the bytes are an upper bound: "up to 40 MB"
    QString itemNoun = QStringLiteral("item");    // "1 item"
    QString itemsNoun = QStringLiteral("items");  // "3 items"
    QString action;                               // "Move to Trash", "Empty"; empty: inform only
    QString keptNote;                             // why some paths stay; may be empty
    QStringList keptPaths;
};

class ConfirmationSheet : public Sheet {
    Q_OBJECT
public:
    static constexpr int kMaxListed = 12;
    static constexpr int kWidth = 440;

    ConfirmationSheet(const Confirmation& question, std::function<void()> onConfirm, QWidget* parent);

    // Replaces the sentence under the title (the Trash keeps its size current).
    void setMessage(const QString& message);

    // Every text the sheet shows, one per line, in order (for tests).
    QString text() const;
    // The destructive button; null when the sheet only informs.
    CapsuleButton* confirmButton() const { return m_confirm; }
    CapsuleButton* cancelButton() const { return m_cancel; }

    // "a", "b", …: the first kMaxListed, then "… and N more".
    static QStringList listed(const QStringList& paths);
    // "3 items · 1.2 GB" (the size only when given; "up to 1.2 GB" when it
    // may be shared).
    static QString summary(const Confirmation& question);

private:
    ThemedLabel* addLabel(QVBoxLayout* column, const QString& text, const QFont& font, int role);
    void fitHeight();

    ThemedLabel* m_message = nullptr;
    QList<ThemedLabel*> m_labels;
    CapsuleButton* m_confirm = nullptr;
    CapsuleButton* m_cancel = nullptr;
};

// Opens the question over `parent`'s window and returns the open sheet.
ConfirmationSheet* confirmDestructive(QWidget* parent, const Confirmation& question, std::function<void()> onConfirm);

}  // namespace tolm::ui
