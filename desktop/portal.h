#pragma once

#include <QString>

// Where the XDG desktop portal answers on the session bus.
namespace Portal {
inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
} // namespace Portal
