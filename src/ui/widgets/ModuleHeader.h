#pragma once
// The title row some screens put at the top of their own layouts: the
// screen's symbol on a tinted tile, a title, a subtitle and an optional widget
// at the trailing end. Texts are shown as given. Main thread only.

#include <QWidget>

#include "model/Screen.h"

class QHBoxLayout;

namespace tolm::ui {

class ThemedLabel;

class ModuleHeader : public QWidget {
public:
    ModuleHeader(model::Screen screen, const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
                 QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // Replaces the trailing widget (takes ownership); nullptr removes it.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }

private:
    QHBoxLayout* m_row;
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle;
    QWidget* m_trailing = nullptr;
};

}  // namespace tolm::ui
