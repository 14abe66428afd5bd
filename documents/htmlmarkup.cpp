/*
 * Helpers that work on HTML as a string for the importers: decoding bytes, cutting out the body,
 * reading the title and the declared language, wrapping a body in a language block and removing
 * pictures. Each works on the raw text with regular expressions, except plainText, which lets a
 * SealedTextDocument read the markup. None of them builds or keeps a tree, so each can be called
 * on its own in any order.
 */
#include "htmlmarkup.h"

#include "sealedtextdocument.h"
#include "textfile.h"
#include "textlanguage.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace HtmlMarkup {

QString decode(const QByteArray &bytes)
{
    // When encodingForHtml gives no encoding, the bytes go to the same detection used for plain
    // text files.
    if (const std::optional<QStringConverter::Encoding> declared = QStringConverter::encodingForHtml(bytes)) {
        QStringDecoder decoder(*declared);
        return decoder.decode(bytes);
    }
    return TextFile::decodeDetected(bytes);
}

QString body(const QString &html)
{
    static const QRegularExpression open(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(html);
    if (!start.hasMatch())
        return html;
    const qsizetype from = start.capturedEnd();
    // The last closing tag is taken, so a "</body>" written earlier inside the body does not cut
    // it short. When no closing tag follows the opening one, `to` is below `from`, and a length of
    // -1 takes everything to the end: "<body>x" gives "x".
    const qsizetype to = html.lastIndexOf(close);
    return html.mid(from, to >= from ? to - from : -1);
}

QString title(const QString &html)
{
    static const QRegularExpression element(QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = element.match(html);
    if (!match.hasMatch())
        return {};
    // The title's own entities and tags are read through plainText, then runs of whitespace fold
    // into single spaces: "<title>A &amp;\n B</title>" gives "A & B".
    return plainText(match.captured(1)).simplified();
}

QString language(const QString &html)
{
    // Only the first <html> or <body> tag with a lang or xml:lang attribute counts. The quote is
    // optional, and the value runs up to the first character that is not a letter, digit or
    // hyphen. With no match, captured(1) is empty.
    static const QRegularExpression element(QStringLiteral("<(?:html|body)\\b[^>]*?\\s(?:xml:)?lang\\s*=\\s*[\"']?([A-Za-z0-9-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return element.match(html).captured(1);
}

QString inLanguage(const QString &body, const QString &language)
{
    // The tag goes through TextLanguage::checked before it is written into markup. An empty result
    // leaves the body unwrapped.
    const QString tag = TextLanguage::checked(language);
    if (tag.isEmpty())
        return body;
    return QStringLiteral("<div lang=\"%1\">%2</div>").arg(tag, body);
}

QString plainText(const QString &html)
{
    SealedTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString withoutPictures(const QString &html)
{
    // Elements whose content is not text to read, then the empty elements that show a picture.
    static const QRegularExpression containers(QStringLiteral("<(script|svg|object|video|audio|math)\\b.*?</\\1\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pictures(QStringLiteral("<(img|image|embed)\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    // Containers go first, each from its opening tag up to the first closing tag of the same name,
    // so a picture inside an <svg> goes with it. The remaining single picture tags are removed
    // after.
    text.remove(containers);
    text.remove(pictures);
    return text;
}

} // namespace HtmlMarkup
