/*
 * The three public functions differ only in the icon. Each builds a modal box titled with the
 * application's display name and blocks in exec() until the user closes it.
 */
#include "messageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &text, QWidget *owner)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    owner ? owner : QApplication::activeWindow());
    box.exec();
}

} // namespace

void ShowMessage(const QString &text, QWidget *owner)
{
    showBox(QMessageBox::NoIcon, text, owner);
}

void ShowErrorMessage(const QString &text, QWidget *owner)
{
    showBox(QMessageBox::Critical, text, owner);
}

void ShowInformationMessage(const QString &text, QWidget *owner)
{
    showBox(QMessageBox::Information, text, owner);
}
