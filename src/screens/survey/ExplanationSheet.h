#pragma once
// The sheet that says what a path is before the user removes it: the path
// note's title, text, safety grade capsule, the "regenerates" badge when the
// content comes back by itself, and the path. Changes nothing;
// "Done" (also Return) closes it. Window-modal over the given parent, opened
// with open(); deletes itself once closed. The path and note are shown as
// plain text, the path with the home folder written "~". Main thread only.

#include <QString>

#include "ui/widgets/Sheet.h"

namespace tolm::ui {
class CapsuleButton;
class SafetyBadge;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class ExplanationSheet : public ui::Sheet {
public:
    // `path` and `home` (the user's home folder) are raw bytes.
    ExplanationSheet(const std::string& path, const std::string& home, QWidget* parent);

    QString title() const;
    QString text() const;
    QString capsuleText() const;
    bool showsBadge() const;
    QString pathText() const;
    ui::CapsuleButton* doneButton() const { return m_done; }

private:
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_text;
    ui::SafetyBadge* m_capsule;
    ui::ThemedLabel* m_badge;
    QWidget* m_path;
    ui::CapsuleButton* m_done;
};

// Opens the sheet for `path` over `parent`'s window and returns it.
ExplanationSheet* openExplanationSheet(const std::string& path, const std::string& home, QWidget* parent);

}  // namespace tolm::screens
