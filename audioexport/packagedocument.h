#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// An EPUB 3 package document (OPF) with media overlays: the book's own rewritten, or a new
// one. Both take the same additions.
class PackageDocument
{
public:
    struct Item
    {
        QString id;
        QString href; // relative to the package document, URL-encoded
        QString mediaType;
        QString properties = {};
        QString mediaOverlay = {}; // the id of its overlay's item
        qint64 durationMs = -1;    // of an overlay
    };
    struct Metadata
    {
        QString identifier;
        QString title;
        QString language;
    };

    // What the package gains: `items` in its manifest, and the overlays each content document
    // of `overlays` (by manifest id) takes, with `activeClass` for the sentence being read.
    PackageDocument(const QList<Item> &items, const QHash<QString, QString> &overlays, const QString &activeClass);

    // The book's package `opf` as EPUB 3, gaining these; its other metadata, items and reading
    // order as they were. Throws LecternError with the cause when it is not well-formed.
    QByteArray rewritten(const QByteArray &opf) const;
    // A package of `metadata`, these items, and `spine` (manifest ids) as the reading order.
    QByteArray made(const Metadata &metadata, const QStringList &spine) const;

    // The ids of `opf`'s elements, which new ones must not take.
    static QSet<QString> idsOf(const QByteArray &opf);

private:
    void writeMetadata(class QXmlStreamWriter &xml) const;
    void writeItems(class QXmlStreamWriter &xml) const;

    QList<Item> m_items;
    QHash<QString, QString> m_overlays;
    QString m_activeClass;
};
