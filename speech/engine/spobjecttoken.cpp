/*
 * Holds one voice's identity and attributes, all fixed at construction, and answers lookups by id,
 * description and attribute name; engineIdentifier carries the engine's own name for the voice.
 */
#include "spobjecttoken.h"

SpObjectToken::SpObjectToken(const QString &id, const QString &description, const QString &name,
                             const QString &vendor, const QString &age, const QString &gender,
                             const QString &language, const QString &engineIdentifier)
    : m_id(id)
    , m_description(description)
    , m_name(name)
    , m_vendor(vendor)
    , m_age(age)
    , m_gender(gender)
    , m_language(language)
    , m_engineIdentifier(engineIdentifier)
{
}

QString SpObjectToken::GetDescription(int locale) const
{
    // The locale argument is ignored, so every locale gets the same description.
    Q_UNUSED(locale); // descriptions come in one language
    return m_description;
}

QString SpObjectToken::GetAttribute(const QString &attributeName) const
{
    // Names match without regard to case; an unknown name gives an empty string.
    if (attributeName.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return m_name;
    if (attributeName.compare(QLatin1String("Vendor"), Qt::CaseInsensitive) == 0)
        return m_vendor;
    if (attributeName.compare(QLatin1String("Age"), Qt::CaseInsensitive) == 0)
        return m_age;
    if (attributeName.compare(QLatin1String("Gender"), Qt::CaseInsensitive) == 0)
        return m_gender;
    if (attributeName.compare(QLatin1String("Language"), Qt::CaseInsensitive) == 0)
        return m_language;
    return {};
}

QString SpObjectToken::Id() const
{
    return m_id;
}

QString SpObjectToken::engineIdentifier() const
{
    return m_engineIdentifier;
}
