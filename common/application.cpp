/*
 * Shared error handling and application set-up. describe() turns an exception into text,
 * preferring LecternError's own message. reportErrors() shows that text in an error box and
 * returns false, while ignoreErrors() drops it. Application sets the names, version and
 * translations, and catches what escapes event handlers.
 */
#include "application.h"

#include "buildconfig.h"
#include "lecternerror.h"
#include "messageboxes.h"
#include "translations.h"

#include <exception>

namespace {

QString describe(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const LecternError *>(&error))
        return own->message();
    // Exceptions other than LecternError are described by their what() text, read in the local
    // 8-bit encoding.
    return QString::fromLocal8Bit(error.what());
}

} // namespace

bool reportErrors(const std::function<void()> &action, QWidget *owner)
{
    try {
        action();
        return true;
    } catch (const std::exception &error) {
        ShowErrorMessage(describe(error), owner);
        return false;
    }
}

void ignoreErrors(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &) {
    }
}

Application::Application(int &argc, char **argv, const QString &title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
    setApplicationDisplayName(title);
    setApplicationVersion(QStringLiteral(LECTERN_VERSION));
    setOrganizationName(QStringLiteral("Quellbrook"));
    installTranslations(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Not through reportErrors(): this runs for every event and must stay cheap.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportError(describe(error));
    }
    // After an exception the event counts as handled and the loop goes on.
    return true;
}

void Application::reportError(const QString &text)
{
    ShowErrorMessage(text);
}
