/*
 * Builds the marked phoneme spans and strips stray marks from text.
 */
#include "phonemespan.h"

namespace PhonemeSpan {

// Marks in the written word become spaces, so it cannot open or close a span; e.g. "hi" with "h
// aI" gives WrittenMark, "hi", two OpenMarks, "h_aI", two CloseMarks.
QString make(const QString &written, const QString &mnemonics)
{
    QString said = mnemonics;
    said.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString open(2, QChar(OpenMark));
    const QString close(2, QChar(CloseMark));
    return QChar(WrittenMark) + withoutMarks(written) + open + said + close;
}

QString withoutMarks(QString text)
{
    for (QChar &c : text) {
        if (isMark(c))
            c = QLatin1Char(' ');
    }
    return text;
}

bool isMark(QChar c)
{
    return c == QChar(WrittenMark) || c == QChar(OpenMark) || c == QChar(CloseMark);
}

bool isMnemonicCharacter(QChar c)
{
    return c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('[') && c != QLatin1Char(']');
}

} // namespace PhonemeSpan
