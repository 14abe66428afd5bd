#pragma once

#include <QList>
#include <QString>

// Documents made to harm whatever opens them: pages that name files, pipes and devices
// for the text document to load, zip bombs, entity bombs, elements nested by the hundred
// thousand, PDFs that loop or never end, and names that are no file. Each names the
// canary files beside it (see CanaryFiles), whose opening a test can tell.
namespace HostileDocuments {

struct Document
{
    QString name; // what it tries
    QString path;
    QString error; // what the refusal says; empty when it opens as a harmless document
    bool longToSpeak = false; // its text would take hours to speak
};

// Writes every hostile document into `dir`, which holds canary.txt and canary.fifo; an
// empty list when one could not be written.
QList<Document> write(const QString &dir);

} // namespace HostileDocuments
