/*
 * Polls every 20 ms on a timer owned by the window, so if no dialog ever appears the timer goes
 * away with the window. The first tick that finds the opener's dialog created and visible fills in
 * its name box and accepts it.
 */
#include "opendialoganswer.h"

#include "documentopener.h"
#include "tfrmbrowser.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

void answerOpenDialog(TfrmBrowser *window, const QString &path)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, path, poll] {
        if (!window->documentOpener()->OpenDialog1 || !window->documentOpener()->OpenDialog1->isVisible())
            return;
        // Deleted later because the timer is still running its own timeout here; polling ends once
        // control returns to the event loop.
        poll->deleteLater();
        auto *name = window->documentOpener()->OpenDialog1->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog *>(window->documentOpener()->OpenDialog1)->done(QDialog::Accepted);
    });
    poll->start(20);
}
