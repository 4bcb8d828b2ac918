#pragma once
// The frame most module screens share: a wash of the palette's ground colours
// with a glow of the screen's tint from the top edge, and one face chosen by
// the phase — the idle hero with its scan button, the scanning face, or the
// screen's own content. Holds no model; the screen sets the phase and texts
// whenever its state changes. Main thread only.

#include <QWidget>

#include "model/Screen.h"
#include "ui/ModulePhase.h"

class QStackedLayout;

namespace tolm::ui {

class ModuleHero;
class ModuleScanningFace;

class ModuleScaffold : public QWidget {
    Q_OBJECT
public:
    explicit ModuleScaffold(model::Screen screen, QWidget* parent = nullptr);

    void setPhase(ModulePhase phase);
    ModulePhase phase() const { return m_phase; }

    void setTitle(const QString& title);          // hero headline
    void setSubtitle(const QString& subtitle);    // hero explanation
    void setScanLabel(const QString& label);      // hero button
    void setScanningLabel(const QString& label);  // scanning status line
    void setScanDetail(const QString& detail);    // scanning detail; empty: "working…"

    // The screen's results, shown in the results phase (takes ownership and
    // replaces any earlier content).
    void setContent(QWidget* content);

    model::Screen screen() const { return m_screen; }
    ModuleHero* hero() const { return m_hero; }
    ModuleScanningFace* scanningFace() const { return m_scanning; }
    QWidget* content() const { return m_content; }

signals:
    // The hero's scan button was pressed (once per press).
    void scanRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void followInk();

    model::Screen m_screen;
    ModulePhase m_phase = ModulePhase::idle;
    QStackedLayout* m_faces;
    ModuleHero* m_hero;
    ModuleScanningFace* m_scanning;
    QWidget* m_content;
};

}  // namespace tolm::ui
