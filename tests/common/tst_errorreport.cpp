/*
 * Checks that an exception thrown from an event-loop callback, either the program's own
 * LecternError or a standard exception, is shown as a critical message box with the exception's
 * text, and that queued events still run afterwards. A second test calls reportErrors and
 * ignoreErrors directly and uses MessageBoxCatcher to record which texts were shown and which
 * window owned each box.
 */
#include "application.h"
#include "lecternerror.h"
#include "messageboxcatcher.h"
#include "testenvironment.h"

#include <QMessageBox>
#include <QTimer>

// An error escaping an event handler is shown to the user and the program goes on.
class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void errorIsShownAndLoopGoesOn_data();
    void errorIsShownAndLoopGoesOn();
    void actionsReportOrIgnoreTheirErrors();
};

void TestErrorReport::errorIsShownAndLoopGoesOn_data()
{
    QTest::addColumn<bool>("ownError");
    QTest::newRow("LecternError") << true;
    QTest::newRow("std::exception") << false;
}

void TestErrorReport::errorIsShownAndLoopGoesOn()
{
    QFETCH(bool, ownError);
    QString shown;
    bool ranAfter = false;

    // Thrown from inside the event loop rather than from the test body, so only the application's
    // own error handling can catch it.
    QTimer::singleShot(0, qApp, [ownError] {
        if (ownError)
            throw LecternError(QStringLiteral("Unable to write to /tmp/x"));
        throw std::runtime_error("vector too long");
    });
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                shown = box->text();
                QCOMPARE(box->icon(), QMessageBox::Critical);
                box->accept();
                // Queued after the box is accepted: ranAfter becomes true only if the loop still
                // dispatches events once the error has been handled.
                QTimer::singleShot(0, qApp, [&] { ranAfter = true; });
            }
        }
    });
    watcher.start(20);

    QTRY_VERIFY(ranAfter);
    QCOMPARE(shown, ownError ? QStringLiteral("Unable to write to /tmp/x") : QStringLiteral("vector too long"));
}

void TestErrorReport::actionsReportOrIgnoreTheirErrors()
{
    MessageBoxCatcher boxes;
    QWidget window;
    window.show();
    const auto failing = [] { throw LecternError(QStringLiteral("Unable to write to /tmp/x: No space left on device")); };

    QVERIFY(reportErrors([] {}, &window));
    // The test expects the failing call to show one box owned by window and return false, and
    // ignoreErrors to show nothing, so exactly one text is recorded.
    QVERIFY(!reportErrors(failing, &window));
    ignoreErrors(failing);

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Unable to write to /tmp/x: No space left on device")});
    QCOMPARE(boxes.owners, QList<QWidget *>{&window});
}

LECTERN_TEST_MAIN_APPLICATION(TestErrorReport, NeedsDisplay)

#include "tst_errorreport.moc"
