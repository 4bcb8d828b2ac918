#pragma once
// The desktop's colour scheme (light or dark), followed live. Read from the
// desktop portal's org.freedesktop.appearance color-scheme over the session
// bus, and updated by the portal's SettingChanged signal; when the portal is
// missing or says "no preference", the application palette's lightness
// decides. Tests pin the answer with setOverride. Main thread only.

#include <QDBusVariant>
#include <QObject>

#include <optional>

#include "ui/TolmTheme.h"

namespace tolm::ui {

class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    using Scheme = TolmTheme::Scheme;

    explicit SystemColorScheme(QObject* parent = nullptr);

    Scheme scheme() const;

    // Pins the scheme (tests); std::nullopt follows the desktop again.
    void setOverride(std::optional<Scheme> pinned);

    // Portal value: 1 prefers dark, 2 prefers light, anything else none.
    static std::optional<Scheme> fromPortalValue(uint value);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    Scheme paletteScheme() const;
    void setPortal(std::optional<Scheme> value);

    std::optional<Scheme> m_override;
    std::optional<Scheme> m_portal;
    Scheme m_last;
};

}  // namespace tolm::ui
