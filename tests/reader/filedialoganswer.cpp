#include "filedialoganswer.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

void answerFileDialog(QWidget *window, const QString &path)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, path, poll] {
        for (QFileDialog *dialog : window->findChildren<QFileDialog *>()) {
            if (!dialog->isVisible())
                continue;
            poll->deleteLater();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            // Typing into the box deselects the file the dialog proposed, but only while the
            // box has the focus, which a window of the test may not get.
            if (auto *files = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
                files->clearSelection();
            name->setText(path);
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
            return;
        }
    });
    poll->start(20);
}
