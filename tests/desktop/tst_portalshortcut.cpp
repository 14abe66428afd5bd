#include "desktopkeydaemon.h"
#include "portalglobalshortcut.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

// The shortcut through the desktop portal, against the real portal with KDE's backend
// and KDE's key daemon (kglobalaccel) behind it.
// Whether the desktop took the shortcut, with keys or not yet.
bool isBound(const GlobalShortcut &shortcut)
{
    return shortcut.state() == GlobalShortcut::State::Active || shortcut.state() == GlobalShortcut::State::Unassigned;
}

class TestPortalShortcut : public QObject
{
    Q_OBJECT

private slots:
    void triggerOf_data();
    void triggerOf();
    void runsWhenTheDesktopRunsIt();
    void unavailableWithoutAPortal();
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

void TestPortalShortcut::runsWhenTheDesktopRunsIt()
{
    const QKeySequence keys(Qt::CTRL | Qt::ALT | Qt::Key_S);
    {
        PortalGlobalShortcut firstStart;
        firstStart.setShortcut(keys);
        QTRY_VERIFY_WITH_TIMEOUT(isBound(firstStart), 20000);
        // Where the desktop gave keys, they are the combination asked for.
        if (firstStart.state() == GlobalShortcut::State::Active)
            QCOMPARE(firstStart.desktopKeys(), keys.toString(QKeySequence::NativeText));
    }
    // KDE's portal of Debian 12 passes on presses only for shortcuts it knew before the
    // session began, and forgets their keys when a session ends: at the next start the
    // user gives the keys in the desktop's settings.
    PortalGlobalShortcut shortcut;
    QSignalSpy activated(&shortcut, &GlobalShortcut::activated);
    shortcut.setShortcut(keys);
    QTRY_VERIFY_WITH_TIMEOUT(isBound(shortcut), 20000);
    const QKeySequence given(Qt::META | Qt::SHIFT | Qt::Key_F9);
    QString error;
    QVERIFY2(DesktopKeyDaemon::giveKeys(QStringLiteral("speak-selection"), QStringLiteral("Speak the selected text"), given, &error),
             qPrintable(error));
    QTRY_COMPARE(shortcut.desktopKeys(), given.toString(QKeySequence::NativeText));
    QCOMPARE(shortcut.state(), GlobalShortcut::State::Active);

    QVERIFY2(DesktopKeyDaemon::run(QStringLiteral("speak-selection"), &error), qPrintable(error));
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
