/*
 * Exposes the service's status and metadata as D-Bus properties, and turns each incoming method
 * call into one of the service's signals for the reader to act on.
 */
#include "mprisplayeradaptor.h"

#include "mprisservice.h"

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , m_service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return MprisService::statusName(m_service->status());
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

void MprisPlayerAdaptor::Play()
{
    emit m_service->playRequested();
}

void MprisPlayerAdaptor::Pause()
{
    emit m_service->pauseRequested();
}

void MprisPlayerAdaptor::PlayPause()
{
    // Only a Playing status asks for a pause; Stopped and Paused both ask to play.
    if (m_service->status() == MprisService::Status::Playing)
        emit m_service->pauseRequested();
    else
        emit m_service->playRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit m_service->stopRequested();
}

void MprisPlayerAdaptor::Next()
{
    emit m_service->nextRequested();
}

void MprisPlayerAdaptor::Previous()
{
    emit m_service->previousRequested();
}
