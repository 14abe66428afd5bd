#pragma once

#include <QString>

// The directory of the running program, ending with a separator. Every file the
// programs use sits there.
QString ExeDir();

// The maker's web site address and its host name.
QString WebSiteAddress();
QString WebSiteHost();
