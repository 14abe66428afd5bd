#include "portalglobalshortcut.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSignalSpy>
#include <QTest>

// The shortcut through the desktop portal, against the real portal with KDE's backend
// and KDE's key daemon (kglobalaccel) behind it.
const QString KeyDaemon = QStringLiteral("org.kde.kglobalaccel");

class TestPortalShortcut : public QObject
{
    Q_OBJECT

private slots:
    void triggerOf_data();
    void triggerOf();
    void runsWhenTheDesktopRunsIt();
    void unavailableWithoutAPortal();

private:
    // What KDE's key daemon holds shortcuts for: one component for each portal session.
    static QList<QDBusObjectPath> desktopComponents();
    // Does what the user does in the desktop's shortcut settings: gives our shortcut keys.
    void giveKeysInTheDesktopSettings(const QKeySequence &keys);
    // Makes the desktop run the shortcut as it does when its keys are pressed.
    // (kglobalaccel on Xvfb cannot read the keys xdotool presses, so the test asks it
    // directly, through the call its own settings use.)
    void runFromTheDesktop();
};

void TestPortalShortcut::triggerOf_data()
{
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("letter") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S) << QStringLiteral("CTRL+ALT+s");
    QTest::newRow("function key") << QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_F9) << QStringLiteral("SHIFT+LOGO+F9");
    QTest::newRow("named key") << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << QStringLiteral("CTRL+Prior");
    QTest::newRow("punctuation") << QKeySequence(Qt::CTRL | Qt::Key_Comma) << QStringLiteral("CTRL+comma");
    QTest::newRow("no name") << QKeySequence(Qt::CTRL | Qt::Key_Left) << QString();
    QTest::newRow("none") << QKeySequence() << QString();
}

void TestPortalShortcut::triggerOf()
{
    QFETCH(QKeySequence, shortcut);
    QTEST(PortalGlobalShortcut::triggerOf(shortcut), "trigger");
}

QList<QDBusObjectPath> TestPortalShortcut::desktopComponents()
{
    QDBusInterface daemon(KeyDaemon, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    const QDBusReply<QList<QDBusObjectPath>> components = daemon.call(QStringLiteral("allComponents"));
    if (!components.isValid())
        qWarning() << "kglobalaccel:" << components.error().message();
    return components.value();
}

void TestPortalShortcut::giveKeysInTheDesktopSettings(const QKeySequence &keys)
{
    QDBusInterface daemon(KeyDaemon, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
    for (const QDBusObjectPath &path : desktopComponents()) {
        QDBusInterface properties(KeyDaemon, path.path(), QStringLiteral("org.freedesktop.DBus.Properties"));
        const QDBusReply<QDBusVariant> name =
            properties.call(QStringLiteral("Get"), QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("uniqueName"));
        QVERIFY2(name.isValid(), qPrintable(name.error().message()));
        const QString component = name.value().variant().toString();
        const QStringList action{component, QStringLiteral("speak-selection"), component, QStringLiteral("Speak the selected text")};
        const QDBusReply<void> set = daemon.call(QStringLiteral("setForeignShortcut"), action, QVariant::fromValue(QList<int>{keys[0].toCombined()}));
        QVERIFY2(set.isValid(), qPrintable(set.error().message()));
    }
}

void TestPortalShortcut::runFromTheDesktop()
{
    for (const QDBusObjectPath &component : desktopComponents()) {
        QDBusInterface shortcuts(KeyDaemon, component.path(), QStringLiteral("org.kde.kglobalaccel.Component"));
        shortcuts.call(QStringLiteral("invokeShortcut"), QStringLiteral("speak-selection"));
    }
}

void TestPortalShortcut::runsWhenTheDesktopRunsIt()
{
    const QKeySequence keys(Qt::CTRL | Qt::ALT | Qt::Key_S);
    {
        PortalGlobalShortcut firstStart;
        firstStart.setShortcut(keys);
        QTRY_COMPARE_WITH_TIMEOUT(firstStart.state(), GlobalShortcut::State::Active, 20000);
        // The desktop took the combination asked for.
        QCOMPARE(firstStart.desktopKeys(), keys.toString(QKeySequence::NativeText));
    }
    // KDE's portal of Debian 12 passes on presses only for shortcuts it knew before the
    // session began, and forgets their keys when a session ends: at the next start the
    // user gives the keys in the desktop's settings.
    PortalGlobalShortcut shortcut;
    QSignalSpy activated(&shortcut, &GlobalShortcut::activated);
    shortcut.setShortcut(keys);
    QTRY_VERIFY_WITH_TIMEOUT(shortcut.state() == GlobalShortcut::State::Active || shortcut.state() == GlobalShortcut::State::Unassigned, 20000);
    const QKeySequence given(Qt::META | Qt::SHIFT | Qt::Key_F9);
    giveKeysInTheDesktopSettings(given);
    QTRY_COMPARE(shortcut.desktopKeys(), given.toString(QKeySequence::NativeText));
    QCOMPARE(shortcut.state(), GlobalShortcut::State::Active);

    runFromTheDesktop();
    QTRY_COMPARE(activated.count(), 1);

    shortcut.setShortcut(QKeySequence());
    QCOMPARE(shortcut.state(), GlobalShortcut::State::Off);
}

void TestPortalShortcut::unavailableWithoutAPortal()
{
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"))
        || QDBusConnection::sessionBus().interface()->activatableServiceNames().value().contains(QStringLiteral("org.freedesktop.portal.Desktop")))
        QSKIP("This desktop has a portal: tst_portalshortcut_noportal runs this on a bus without one.");
    PortalGlobalShortcut shortcut;
    QSignalSpy changed(&shortcut, &GlobalShortcut::stateChanged);
    shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    QTRY_COMPARE(shortcut.state(), GlobalShortcut::State::Unavailable);
    QCOMPARE(changed.count(), 1);
    // Picking another combination leaves it unavailable.
    shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    QCOMPARE(shortcut.state(), GlobalShortcut::State::Unavailable);
}

QTEST_GUILESS_MAIN(TestPortalShortcut)
#include "tst_portalshortcut.moc"
