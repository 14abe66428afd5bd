/*
 * Implements the MPRIS root interface: it names the player and forwards Raise and Quit as signals
 * of the service.
 */
#include "mprisrootadaptor.h"

#include "mprisservice.h"

#include <QGuiApplication>

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , m_service(service)
{
}

QString MprisRootAdaptor::identity() const
{
    return QGuiApplication::applicationDisplayName();
}

QString MprisRootAdaptor::desktopEntry() const
{
    // MPRIS expects the desktop entry's base name, without the .desktop suffix.
    return QStringLiteral("lectern");
}

void MprisRootAdaptor::Raise()
{
    emit m_service->raiseRequested();
}

void MprisRootAdaptor::Quit()
{
    emit m_service->quitRequested();
}
