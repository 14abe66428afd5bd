#include "messageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

void ShowMessage(const QString &text)
{
    showBox(QMessageBox::NoIcon, text);
}

void ShowErrorMessage(const QString &text)
{
    showBox(QMessageBox::Critical, text);
}

void ShowInformationMessage(const QString &text)
{
    showBox(QMessageBox::Information, text);
}
