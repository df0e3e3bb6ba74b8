// The per-user settings file in registry-export text form: keys in brackets, each with
// its named values, a value being a type number and raw data as a registry holds it.
// Parsing never fails as a whole; a line it cannot read is counted and its value (when
// the name could be read) is treated as missing, so the loader's stop rule applies.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ravix {

enum RegType : quint32
{
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
};

// UTF-8 to text exactly as written: a byte-order mark at the start is kept as a character.
QString decodeUtf8(QByteArrayView bytes);

struct RegValue
{
    QString name;
    quint32 type = RegNone;
    QByteArray data; // as the registry keeps it: a DWORD's 4 little-endian bytes, a text's bytes and its zero

    static RegValue dword(const QString &name, qint32 value);
    static RegValue text(const QString &name, const QString &value);

    bool operator==(const RegValue &) const = default;
};

struct RegKey
{
    QString path; // for example HKEY_CURRENT_USER\Software\morvane\ravix
    QList<RegValue> values;

    const RegValue *find(const QString &name) const;
    void set(const RegValue &value); // replaces a value of that name in place, or appends
    void remove(const QString &name);

    bool operator==(const RegKey &) const = default;
};

struct RegFile
{
    QList<RegKey> keys;
    // Lines that a rewrite would not keep: lines that could not be read, and comments.
    int unreadableLines = 0;
    int commentLines = 0;

    static RegFile parse(QByteArrayView text);
    QByteArray serialize() const;

    const RegKey *findKey(const QString &path) const;
    RegKey &key(const QString &path); // finds or appends the key

    bool operator==(const RegFile &) const = default;
};

} // namespace ravix
