#pragma once

#include <QString>

// An INI file read and written one key at a time, like the platform's private-profile
// functions: every read looks at the file as it is on disk, every write replaces the
// whole file atomically at once, and every line but the one written is kept byte for
// byte, whatever its line ending or encoding.
class IniFile
{
public:
    explicit IniFile(const QString &fileName);

    QString fileName() const;

    // The value's text, or `defaultValue` when the file, section or key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal (an optional sign, then digits), or hexadecimal digits after "0x"/"0X"
    // (more than two characters in all) or "$", up to 0xFFFFFFFF as the 32-bit pattern;
    // anything else reads as `defaultValue`.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // Throw LecternError("Unable to write to <path>: <cause>") when the file cannot be
    // replaced; the old file then stays as it was.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    static int parseInteger(const QString &text, int defaultValue);

private:
    void writeWhole(const QByteArray &bytes);

    QString m_fileName;
};
