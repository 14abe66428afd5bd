#include "textsnapshot.h"

#include <QCryptographicHash>

namespace {

// A book's UTF-8 is hashed a part at a time rather than made whole beside its text.
QString digestOf(const QString &text)
{
    constexpr qsizetype Part = 1 << 20;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = qMin(text.size(), from + Part);
        // A surrogate pair stays in one part.
        if (to < text.size() && text.at(to - 1).isHighSurrogate())
            ++to;
        hash.addData(QStringView(text).mid(from, to - from).toUtf8());
        from = to;
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

TextSnapshot TextSnapshot::of(const QString &text, const QList<int> &breaks)
{
    TextSnapshot snapshot;
    snapshot.length = text.size();
    snapshot.digest = digestOf(text);
    snapshot.sentences = TextSentences(text, breaks);
    return snapshot;
}
