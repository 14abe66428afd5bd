#pragma once

class QCoreApplication;

// Shows the programs in the language of the system locale (LANG, LC_MESSAGES), where a
// translation of it is shipped: their own texts and those of Qt's standard dialogs. The
// English texts in the sources are the rest.
void installTranslations(QCoreApplication &application);
