// The desktop's colour scheme, asked of a stand-in portal on a private
// session bus of the test's own (never the machine's bus).

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/SystemColorScheme.h"

namespace {

using Scheme = tolm::ui::TolmTheme::Scheme;

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Answers Read for the appearance's color-scheme with a value the test sets.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 0;
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        if (group != "org.freedesktop.appearance" || key != "color-scheme") return QDBusVariant(QVariant());
        // The portal's Read wraps the value in a variant inside the variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }
};

// A dbus-daemon of the test's own, and two connections to it: one for the
// stand-in portal, one for the scheme under test.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address"});
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        portalSide = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "portal-side"));
        appSide = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "app-side"));
        ASSERT_TRUE(portalSide->isConnected());
        ASSERT_TRUE(appSide->isConnected());
    }

    void TearDown() override {
        portalSide.reset();
        appSide.reset();
        QDBusConnection::disconnectFromBus("portal-side");
        QDBusConnection::disconnectFromBus("app-side");
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    void startPortal(uint colorScheme) {
        portal.colorScheme = colorScheme;
        ASSERT_TRUE(portalSide->registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalSide->registerService("org.freedesktop.portal.Desktop"));
    }

    void announce(uint colorScheme) {
        QDBusMessage changed = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
        changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                << QVariant::fromValue(QDBusVariant(colorScheme));
        ASSERT_TRUE(portalSide->send(changed));
    }

    StandInPortal portal;
    std::unique_ptr<QDBusConnection> portalSide;
    std::unique_ptr<QDBusConnection> appSide;

private:
    QProcess m_daemon;
};

Scheme paletteScheme() {
    tolm::ui::SystemColorScheme noBus(QDBusConnection(QStringLiteral("no such connection")));
    noBus.settle();
    return noBus.scheme();
}

TEST_F(PrivateBus, ThePortalsAnswerIsTakenInWhenSettledAndItsChangesFollowed) {
    // The portal answers on the stand-in's own connection, whose messages
    // are dispatched by this thread's event loop: the scheme asks from
    // another thread and the answer comes while settle() waits.
    const Scheme fromPalette = paletteScheme();
    const uint opposite = fromPalette == Scheme::dark ? 2 : 1;
    const Scheme fromPortal = fromPalette == Scheme::dark ? Scheme::light : Scheme::dark;
    startPortal(opposite);

    tolm::ui::SystemColorScheme scheme(*appSide);
    QSignalSpy changes(&scheme, &tolm::ui::SystemColorScheme::changed);
    EXPECT_EQ(scheme.scheme(), fromPalette) << "the palette decides until the answer is taken in";
    QTRY_COMPARE_WITH_TIMEOUT(portal.reads, 1, 5000);
    scheme.settle();
    EXPECT_EQ(scheme.scheme(), fromPortal);
    EXPECT_EQ(changes.count(), 1);

    scheme.settle();  // once is enough
    EXPECT_EQ(portal.reads, 1);
    EXPECT_EQ(changes.count(), 1);

    // "No preference" hands the decision back to the palette.
    announce(0);
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 2, 5000);
    EXPECT_EQ(scheme.scheme(), fromPalette);
    announce(opposite);
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 3, 5000);
    EXPECT_EQ(scheme.scheme(), fromPortal);

    // A pinned scheme wins over the portal.
    scheme.setOverride(fromPalette);
    EXPECT_EQ(scheme.scheme(), fromPalette);
}

TEST_F(PrivateBus, WithoutAPortalThePaletteDecidesAndNothingIsStarted) {
    tolm::ui::SystemColorScheme scheme(*appSide);
    QSignalSpy changes(&scheme, &tolm::ui::SystemColorScheme::changed);
    scheme.settle();
    EXPECT_EQ(scheme.scheme(), paletteScheme());
    EXPECT_EQ(changes.count(), 0);
}

TEST(SystemColorScheme, PortalValues) {
    EXPECT_EQ(tolm::ui::SystemColorScheme::fromPortalValue(1), Scheme::dark);
    EXPECT_EQ(tolm::ui::SystemColorScheme::fromPortalValue(2), Scheme::light);
    EXPECT_EQ(tolm::ui::SystemColorScheme::fromPortalValue(0), std::nullopt);
    EXPECT_EQ(tolm::ui::SystemColorScheme::fromPortalValue(7), std::nullopt);
}

}  // namespace

#include "SystemColorSchemeTest.moc"
