#pragma once

#include <QList>
#include <QString>
#include <memory>

// A voice token: one installed voice.
class SpObjectToken
{
public:
    SpObjectToken(const QString &id, const QString &description, const QString &name,
                  const QString &vendor, const QString &age, const QString &gender,
                  const QString &language, const QString &engineIdentifier);

    QString GetDescription(int locale = 0) const;
    // "Name", "Vendor", "Age", "Gender" or "Language"; empty for any other name.
    QString GetAttribute(const QString &attributeName) const;
    QString Id() const;

    // What the engine calls this voice.
    QString engineIdentifier() const;

private:
    QString m_id;
    QString m_description;
    QString m_name;
    QString m_vendor;
    QString m_age;
    QString m_gender;
    QString m_language;
    QString m_engineIdentifier;
};

// A reference to a token; the token lives while any reference does.
using SpObjectTokenPtr = std::shared_ptr<const SpObjectToken>;
using SpObjectTokens = QList<SpObjectTokenPtr>;
