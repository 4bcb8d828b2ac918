#pragma once
// The desktop's colour scheme (light or dark), followed live. Read from the
// desktop portal's org.freedesktop.appearance color-scheme over the session
// bus, and updated by the portal's SettingChanged signal; when the portal is
// missing or says "no preference", the application palette's lightness
// decides. Tests pin the answer with setOverride. Main thread only.
//
// Connecting to the bus and asking the portal take a few milliseconds, so
// the question is asked on another thread while the window is built; settle()
// takes the answer in (waiting for it if need be) and is called before the
// window is first shown, so that the first frame has the right palette.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <functional>
#include <future>
#include <optional>

#include "ui/TolmTheme.h"

namespace tolm::ui {

class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    using Scheme = TolmTheme::Scheme;

    // Asks the portal on the session bus.
    explicit SystemColorScheme(QObject* parent = nullptr);
    // Asks the portal on this bus.
    explicit SystemColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);
    ~SystemColorScheme() override;

    // Until settle() the portal's answer is not in: the palette decides.
    Scheme scheme() const;

    // Takes the portal's answer in, waiting for it if it has not come yet
    // (at most half a second), and follows the portal's changes from then
    // on. Emits changed() if the answer changes the scheme. Once is enough;
    // later calls do nothing.
    void settle();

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
    struct PortalAnswer {
        std::optional<QDBusConnection> bus;  // connected, else none
        std::optional<Scheme> scheme;
    };

    SystemColorScheme(std::function<QDBusConnection()> openBus, QObject* parent);
    static PortalAnswer askPortal(const QDBusConnection& bus);
    Scheme paletteScheme() const;
    void setPortal(std::optional<Scheme> value);
    void emitIfChanged();

    std::future<PortalAnswer> m_answer;
    std::optional<Scheme> m_override;
    std::optional<Scheme> m_portal;
    Scheme m_last;
};

}  // namespace tolm::ui
