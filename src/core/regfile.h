// The per-user settings file in registry-export text form: keys in brackets, each with
// its named values, a value being a type number and raw data as a registry holds it.
// Parsing never fails as a whole; a line it cannot read is counted and its value (when
// the name could be read) is treated as missing, so the loader's stop rule applies.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace ravix {

class RegParser;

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

    // The number a REG_DWORD holds; data shorter than 4 bytes are its low bytes. Nothing
    // for another type or for more than 4 bytes.
    std::optional<qint32> number() const;

    bool operator==(const RegValue &) const = default;
};

// The values of one key in their stored order, found by name through a hash, so that
// reading or writing a key of any size takes time in proportion to its size.
class RegKey
{
public:
    RegKey() = default;
    explicit RegKey(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; } // for example HKEY_CURRENT_USER\Software\morvane\ravix
    const QList<RegValue> &values() const { return m_values; }

    const RegValue *find(const QString &name) const;
    void set(RegValue value); // replaces a value of that name in place, or appends
    // Puts these values (of distinct names) first, in this order, in place of any of the
    // same names; the key's other values follow them in their order.
    void putFirst(const QList<RegValue> &values);

    bool operator==(const RegKey &other) const
    {
        return m_path == other.m_path && m_values == other.m_values;
    }

    // How many times two value or key names were compared in the hashes that find them,
    // on this thread since it started: it shows how much work finding values took.
    static quint64 nameComparisons();

private:
    friend class RegParser;

    struct Name
    {
        QString text;
        bool operator==(const Name &other) const; // counts towards nameComparisons()
        friend size_t qHash(const Name &name, size_t seed = 0) noexcept { return qHash(name.text, seed); }
    };
    // Where a value stands in the list; -1 for a name just added to the index.
    struct Place
    {
        qsizetype at = -1;
    };
    using Index = QHash<Name, Place>;

    // Takes values with distinct names and the index that places them.
    RegKey(QString path, QList<RegValue> values, Index index)
        : m_path(std::move(path)), m_values(std::move(values)), m_index(std::move(index))
    {
    }

    QString m_path;
    QList<RegValue> m_values;
    Index m_index;
};

struct RegFile
{
    QList<RegKey> keys;
    // Lines that a rewrite would not keep: lines that could not be read, and comments.
    int unreadableLines = 0;
    int commentLines = 0;

    // Which values to keep, by key path and value name. The lines of the others are passed
    // over unread (and not counted below), which makes reading a few values out of a large
    // file cheap.
    using Keep = std::function<bool(const QString &keyPath, const QString &name)>;
    static RegFile parse(QByteArrayView text, const Keep &keep = {});
    // The same, reading the device piece by piece rather than holding all of it.
    static RegFile read(QIODevice &device, const Keep &keep = {});
    QByteArray serialize() const;
    // The same text handed to `write` in pieces; false as soon as `write` fails.
    bool serialize(const std::function<bool(QByteArrayView)> &write) const;

    const RegKey *findKey(const QString &path) const;
    RegKey &key(const QString &path); // finds or appends the key

    bool operator==(const RegFile &) const = default;
};

} // namespace ravix

Q_DECLARE_TYPEINFO(ravix::RegValue, Q_RELOCATABLE_TYPE);
