#pragma once
// The About window's content: the mark, the name and tagline, a card with the
// version and build, the system and the processor, and a one-line credit.
// Shows only what it is given and what the build recorded; no controls.
// Main thread only.

#include <QString>
#include <QWidget>

#include "services/DeviceInfo.h"

namespace tolm::app {

// The version and build number recorded by the build; "—" when empty.
QString appVersion();
QString appBuild();
QString appName();
// "2.1 (57)": the version, a blank and the build in parentheses.
QString versionText(const QString& version, const QString& build);

class AboutView : public QWidget {
public:
    static constexpr int kWidth = 340;

    explicit AboutView(services::DeviceInfo device, QWidget* parent = nullptr);

    // The card's rows, label and value, top to bottom (for tests).
    QList<std::pair<QString, QString>> infoRows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<std::pair<QString, QString>> m_rows;
    QWidget* m_markSlot = nullptr;
};

}  // namespace tolm::app
