#include "sentencemarker.h"

#include "lecternerror.h"
#include "xmlcopy.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString Xhtml = QStringLiteral("http://www.w3.org/1999/xhtml");

// Elements whose text no voice reads.
bool isSilent(const QXmlStreamReader &xml)
{
    static const QSet<QString> silent{QStringLiteral("head"), QStringLiteral("script"), QStringLiteral("style"),
                                      QStringLiteral("template"), QStringLiteral("textarea"), QStringLiteral("select")};
    return xml.namespaceUri() != Xhtml || silent.contains(xml.name().toString());
}

// Elements that may go inside a <span>: where a sentence runs on into one, its span does too.
bool isPhrasing(QStringView name)
{
    static const QSet<QString> phrasing{
        QStringLiteral("a"),    QStringLiteral("abbr"), QStringLiteral("b"),      QStringLiteral("bdi"),   QStringLiteral("bdo"),
        QStringLiteral("br"),   QStringLiteral("cite"), QStringLiteral("code"),   QStringLiteral("data"),  QStringLiteral("dfn"),
        QStringLiteral("em"),   QStringLiteral("i"),    QStringLiteral("kbd"),    QStringLiteral("mark"),  QStringLiteral("q"),
        QStringLiteral("s"),    QStringLiteral("samp"), QStringLiteral("small"),  QStringLiteral("span"),  QStringLiteral("strong"),
        QStringLiteral("sub"),  QStringLiteral("sup"),  QStringLiteral("time"),   QStringLiteral("u"),     QStringLiteral("var"),
        QStringLiteral("wbr"),  QStringLiteral("img"),  QStringLiteral("del"),    QStringLiteral("ins")};
    return phrasing.contains(name.toString());
}

// Elements whose own text may not hold a <span>: only their children's may.
bool holdsNoSpan(QStringView name)
{
    static const QSet<QString> structural{
        QStringLiteral("html"),  QStringLiteral("table"), QStringLiteral("thead"),   QStringLiteral("tbody"), QStringLiteral("tfoot"),
        QStringLiteral("tr"),    QStringLiteral("colgroup"), QStringLiteral("ul"),   QStringLiteral("ol"),    QStringLiteral("dl"),
        QStringLiteral("ruby"),  QStringLiteral("picture"), QStringLiteral("video"), QStringLiteral("audio"), QStringLiteral("hgroup"),
        QStringLiteral("option"), QStringLiteral("optgroup"), QStringLiteral("datalist"), QStringLiteral("title")};
    return structural.contains(name.toString());
}

// Walks a content document's elements, telling whether the text at hand is read and where
// a span may go. Both passes over a document see it alike.
class Context
{
public:
    void enter(const QXmlStreamReader &xml)
    {
        if (xml.namespaceUri() == Xhtml && xml.name() == QLatin1String("body"))
            m_bodyDepth = m_depth + 1;
        if (!m_silentDepth && isSilent(xml))
            m_silentDepth = m_depth + 1;
        ++m_depth;
        m_names.append(xml.name().toString());
    }
    void leave()
    {
        if (m_depth == m_silentDepth)
            m_silentDepth = 0;
        if (m_depth == m_bodyDepth)
            m_bodyDepth = 0;
        --m_depth;
        m_names.removeLast();
    }
    bool isRead() const { return m_bodyDepth && !m_silentDepth; }
    bool takesSpan() const { return isRead() && !holdsNoSpan(m_names.last()); }
    int depth() const { return m_depth; }
    // Where the span of a sentence that starts in the text at hand goes: outside the
    // phrasing elements the text is in, so that what follows them is in the span too.
    int spanDepth() const
    {
        int depth = m_depth;
        while (depth > m_bodyDepth && isPhrasing(m_names.at(depth - 1)) && !holdsNoSpan(m_names.at(depth - 2)))
            --depth;
        return depth;
    }

private:
    int m_depth = 0;
    int m_bodyDepth = 0;
    int m_silentDepth = 0;
    QStringList m_names;
};

// An element of the document being copied, as it started.
struct OpenElement
{
    QString namespaceUri;
    QString name;
    QXmlStreamAttributes attributes;

    // Starts it again, as a second part of it: without its id, which the first keeps.
    void reopen(QXmlStreamWriter &writer) const
    {
        writer.writeStartElement(namespaceUri, name);
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() != QLatin1String("id"))
                writer.writeAttribute(attribute);
        }
    }
};

[[noreturn]] void notWellFormed(const QXmlStreamReader &xml)
{
    throw LecternError(QStringLiteral("it is not well-formed XHTML (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
}

// Only an XHTML document's body takes spans: a root of another kind would leave its
// sentences with none.
void checkRoot(const QXmlStreamReader &xml)
{
    if (xml.name() != QLatin1String("html"))
        throw LecternError(QStringLiteral("it is not XHTML: its root element is %1, not html").arg(xml.qualifiedName()));
    if (xml.namespaceUri() != Xhtml)
        throw LecternError(QStringLiteral("it is not XHTML: its html element has no XHTML namespace"));
}

// Non-space characters of `text`, with where each stands.
struct Letters
{
    explicit Letters(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text.at(i).isSpace()) {
                letters.append(text.at(i));
                positions.append(int(i));
            }
        }
    }
    QString letters;
    QList<int> positions;
};

// How many letters are compared to find the two texts alike again after they part.
constexpr int Agreement = 4;
// How far ahead either text is searched for that.
constexpr int Window = 200;

bool agree(const QString &a, qsizetype i, const QString &b, qsizetype j)
{
    const qsizetype length = std::min<qsizetype>({Agreement, a.size() - i, b.size() - j});
    return length > 0 && QStringView(a).mid(i, length) == QStringView(b).mid(j, length);
}

} // namespace

SentenceMarker::SentenceMarker(const QByteArray &xhtml, const QString &spoken, const QList<int> &starts)
    : m_xhtml(xhtml)
    , m_spoken(spoken)
    , m_starts(starts)
{
    readText();
}

// The document's read text, and every id it holds, from which the new ones differ.
void SentenceMarker::readText()
{
    QSet<QString> taken;
    QXmlStreamReader xml(m_xhtml);
    Context context;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (context.depth() == 0)
                checkRoot(xml);
            context.enter(xml);
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    taken.insert(attribute.value().toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            context.leave();
        } else if (token == QXmlStreamReader::Characters && context.isRead() && !xml.isCDATA()) {
            m_text += xml.text();
        }
    }
    if (xml.hasError())
        notWellFormed(xml);
    int number = 0;
    for (qsizetype i = 0; i < m_starts.size(); ++i) {
        QString id;
        do
            id = QStringLiteral("s%1").arg(++number);
        while (taken.contains(id));
        m_ids.append(id);
    }
}

// For each letter of the document's text, where it is in the spoken text; -1 for those the
// voice did not read. Where the two part, the first place ahead where they agree again is
// taken, whichever of them it skips.
QList<int> SentenceMarker::spokenPositions() const
{
    const Letters document(m_text);
    const Letters spoken(m_spoken);
    const QString &a = document.letters;
    const QString &b = spoken.letters;
    QList<int> positions(a.size(), -1);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i) == b.at(j)) {
            positions[i++] = spoken.positions.at(j++);
            continue;
        }
        qsizetype skip = 1;
        for (; skip <= Window; ++skip) {
            if (agree(a, i + skip, b, j)) {
                i += skip;
                break;
            }
            if (agree(a, i, b, j + skip)) {
                j += skip;
                break;
            }
        }
        if (skip > Window)
            ++i;
    }
    return positions;
}

QByteArray SentenceMarker::marked(const QString &stylesheet) const
{
    const QList<int> positions = spokenPositions();
    QByteArray out;
    QXmlStreamReader xml(m_xhtml);
    QXmlStreamWriter writer(&out);
    Context context;
    QList<int> openSpans; // the depth each span of ours was opened at, innermost last
    QList<OpenElement> elements; // the document's, outermost first
    qsizetype letter = 0; // of the document's read text
    qsizetype next = 0;   // the sentence whose span comes next
    const auto closeSpansFrom = [&](int depth) {
        while (!openSpans.isEmpty() && openSpans.last() >= depth) {
            writer.writeEndElement();
            openSpans.removeLast();
        }
    };
    const auto openSpan = [&](bool empty, int depth) {
        writer.writeStartElement(Xhtml, QStringLiteral("span"));
        writer.writeAttribute(QStringLiteral("id"), m_ids.at(next++));
        if (empty)
            writer.writeEndElement();
        else
            openSpans.append(depth);
    };
    // A sentence that starts inside phrasing elements has its span outside them: they are
    // closed with the spans before it and opened again (their ids kept by the first) in it,
    // so that no sentence's span holds another's.
    const auto startSentence = [&](int position) {
        const int depth = context.spanDepth();
        for (int inner = context.depth(); inner > depth; --inner) {
            closeSpansFrom(inner);
            writer.writeEndElement();
        }
        closeSpansFrom(depth);
        while (next + 1 < m_starts.size() && m_starts.at(next + 1) <= position)
            openSpan(true, depth);
        openSpan(false, depth);
        for (qsizetype inner = depth; inner < context.depth(); ++inner)
            elements.at(inner).reopen(writer);
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!isPhrasing(xml.name()))
                closeSpansFrom(context.depth());
            context.enter(xml);
            elements.append({xml.namespaceUri().toString(), xml.name().toString(), xml.attributes()});
            XmlCopy::token(writer, xml);
            break;
        case QXmlStreamReader::EndElement:
            elements.removeLast();
            closeSpansFrom(context.depth());
            if (xml.namespaceUri() == Xhtml && xml.name() == QLatin1String("head")) {
                writer.writeEmptyElement(Xhtml, QStringLiteral("link"));
                writer.writeAttribute(QStringLiteral("rel"), QStringLiteral("stylesheet"));
                writer.writeAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
                writer.writeAttribute(QStringLiteral("href"), stylesheet);
            }
            // Sentences whose letters were not found here still have their span, empty.
            if (xml.namespaceUri() == Xhtml && xml.name() == QLatin1String("body")) {
                while (next < m_ids.size())
                    openSpan(true, context.depth());
            }
            context.leave();
            XmlCopy::token(writer, xml);
            break;
        case QXmlStreamReader::Characters: {
            if (!context.isRead() || xml.isCDATA()) {
                XmlCopy::token(writer, xml);
                break;
            }
            const QString text = xml.text().toString();
            qsizetype from = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i).isSpace() || letter >= positions.size())
                    continue;
                const int position = positions.at(letter++);
                if (position < 0 || next >= m_starts.size() || m_starts.at(next) > position || !context.takesSpan())
                    continue;
                writer.writeCharacters(text.mid(from, i - from));
                from = i;
                startSentence(position);
            }
            writer.writeCharacters(text.mid(from));
            break;
        }
        default:
            XmlCopy::token(writer, xml);
        }
    }
    // A sentence without its span would have its overlay point at nothing.
    if (next < m_ids.size())
        throw LecternError(QStringLiteral("it has no XHTML body element to hold its sentences"));
    return out;
}
