#include "application.h"

#include "buildconfig.h"
#include "lecternerror.h"
#include "messageboxes.h"

#include <exception>

Application::Application(int &argc, char **argv, const QString &title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
    setApplicationDisplayName(title);
    setApplicationVersion(QStringLiteral(LECTERN_VERSION));
    setOrganizationName(QStringLiteral("Quellbrook"));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const LecternError &error) {
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

void Application::reportError(const QString &text)
{
    ShowErrorMessage(text);
}
