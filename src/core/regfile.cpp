/*
 * Turns registry-export text into keys with values, and back. Text enters RegParser in pieces, is
 * cut into physical lines, and continued ones are joined into logical lines, each of which opens a
 * key or sets a value in the current key. finish() has to come last, since it parses what is still
 * waiting and packs the keys. A list of values and the index that places its names must change
 * together, in the parser as in RegKey. serialize() walks the lists in order and picks a form for
 * each value's data.
 */
#include "regfile.h"

#include <QIODevice>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace ravix {

namespace {

constexpr QByteArrayView kHeader = "REGEDIT4";
constexpr QByteArrayView kHeader5 = "Windows Registry Editor Version 5.00";

// Reads a quoted text with the \\ and \" escapes starting at line[pos] (the opening
// quote). Returns false when it is not closed or uses another escape.
bool readQuoted(QByteArrayView line, qsizetype &pos, QByteArray &out)
{
    // On success pos stands just past the closing quote, so the caller can check what follows.
    // Text is appended to out, which is not cleared here.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    while (pos < line.size()) {
        qsizetype plain = pos;
        while (plain < line.size() && line[plain] != '"' && line[plain] != '\\')
            ++plain;
        out += line.sliced(pos, plain - pos);
        pos = plain;
        if (pos >= line.size())
            break;
        if (line[pos] == '"') {
            ++pos;
            return true;
        }
        // Steps over the backslash; one at the very end has nothing to escape and fails.
        if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"'))
            return false;
        out += line[pos++];
    }
    return false;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool readHexNumber(QByteArrayView digits, quint32 &value)
{
    // With eight digits at most, the shifts below push none out of the 32 bits. Fewer will do:
    // "1f" gives 1, then 1 * 16 + 15 = 31.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    value = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        value = (value << 4) | quint32(d);
    }
    return true;
}

bool isBlank(char c)
{
    // The same characters that trimmed() drops.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a list of two-digit hex bytes separated by commas, with blanks around the items.
bool readHexBytes(QByteArrayView list, QByteArray &out)
{
    list = list.trimmed();
    // An empty list is a value of no bytes, which appendData() writes as a bare "hex:".
    if (list.isEmpty())
        return true;
    // An item takes three characters with its comma, the last one two: "01,02,03" has 8, and 8 / 3
    // + 1 = 3 bytes.
    out.reserve(list.size() / 3 + 1);
    for (qsizetype pos = 0;;) {
        while (pos < list.size() && isBlank(list[pos]))
            ++pos;
        // A comma at the end leads back here with nothing after it, so "01," is refused.
        if (pos + 1 >= list.size() || hexDigit(list[pos]) < 0 || hexDigit(list[pos + 1]) < 0)
            return false;
        out += char(hexDigit(list[pos]) * 16 + hexDigit(list[pos + 1]));
        pos += 2;
        while (pos < list.size() && isBlank(list[pos]))
            ++pos;
        if (pos == list.size())
            return true;
        if (list[pos++] != ',')
            return false;
    }
}

// Reads the part after '=' into value; false when it is not one of the known forms.
bool readData(QByteArrayView data, RegValue &value)
{
    if (data.startsWith('"')) {
        qsizetype pos = 0;
        QByteArray text;
        text.reserve(data.size()); // room for the text and its zero, as the quotes go
        // Anything after the closing quote makes the data unreadable.
        if (!readQuoted(data, pos, text) || pos != data.size())
            return false;
        // The quoted form leaves out the closing zero that the data holds, so "" becomes a single
        // zero byte.
        text += '\0';
        value.type = RegSz;
        value.data = std::move(text);
        return true;
    }
    if (data.startsWith("dword:")) {
        quint32 number = 0;
        if (!readHexNumber(data.sliced(6), number))
            return false;
        value.type = RegDword;
        // Borrows the byte order from RegValue::dword(); the empty name goes away with the
        // temporary, and value keeps its own.
        value.data = RegValue::dword({}, qint32(number)).data;
        return true;
    }
    quint32 type = RegBinary;
    qsizetype listStart = 0;
    if (data.startsWith("hex:")) {
        listStart = 4;
    } else if (data.startsWith("hex(")) {
        // In "hex(2):" close is 5, so the type is the one digit at 4 and the list starts at 7.
        // With no digits, readHexNumber() refuses the line.
        const qsizetype close = data.indexOf("):");
        if (close < 0 || !readHexNumber(data.sliced(4, close - 4), type))
            return false;
        listStart = close + 2;
    } else {
        return false;
    }
    value.type = type;
    value.data.clear();
    // On failure value is left with a type and perhaps some bytes; the caller then uses just its
    // name, which is not touched here.
    return readHexBytes(data.sliced(listStart), value.data);
}

// The reverse of readQuoted(): C:\a goes out as "C:\\a".
void appendQuoted(QByteArray &out, QByteArrayView text)
{
    out += '"';
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\\' && text[end] != '"')
            ++end;
        out += text.sliced(start, end - start);
        if (end < text.size()) {
            out += '\\';
            out += text[end++];
        }
        start = end;
    }
    out += '"';
}

// A text that the quoted form can carry: one closing zero byte, valid UTF-8, and no
// control characters that would break the line.
bool fitsQuotedForm(const QByteArray &data)
{
    if (data.isEmpty() || !data.endsWith('\0'))
        return false;
    const QByteArrayView text(data.constData(), data.size() - 1);
    // Where char is signed, the bytes of non-ASCII letters are negative and would pass for control
    // characters without the cast. A zero inside the text is refused here too.
    return std::none_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; }) &&
           text.isValidUtf8();
}

constexpr char kHexDigits[] = "0123456789abcdef";

// Data that neither short form can carry goes out as hex bytes with its type number, so a DWORD of
// 2 bytes starts with "hex(4):".
void appendData(QByteArray &out, const RegValue &value)
{
    if (value.type == RegSz && fitsQuotedForm(value.data)) {
        appendQuoted(out, QByteArrayView(value.data).chopped(1));
        return;
    }
    if (value.type == RegDword && value.data.size() == 4) {
        char digits[] = "dword:00000000";
        // number() has a value here, as the type and size were just checked.
        const quint32 number = quint32(*value.number());
        // The highest digit comes first, the shift going from 28 down to 0: 31 gives
        // "dword:0000001f".
        for (int i = 0; i < 8; ++i)
            digits[6 + i] = kHexDigits[(number >> (28 - 4 * i)) & 0xf];
        out += digits;
        return;
    }
    if (value.type == RegBinary)
        out += "hex:";
    else
        out += "hex(" + QByteArray::number(value.type, 16) + "):";
    const qsizetype start = out.size();
    // Two digits a byte and a comma between bytes make 3n - 1 characters: 8 for 3 bytes. No bytes
    // would give -1, hence the qMax.
    out.resize(start + qMax<qsizetype>(0, 3 * value.data.size() - 1));
    // Taken after the resize, which may move the buffer.
    char *p = out.data() + start;
    for (qsizetype i = 0; i < value.data.size(); ++i) {
        if (i)
            *p++ = ',';
        *p++ = kHexDigits[uchar(value.data[i]) >> 4];
        *p++ = kHexDigits[uchar(value.data[i]) & 0xf];
    }
}

// Each thread has its own count, so counting needs no lock.
thread_local quint64 t_nameComparisons = 0;

} // namespace

QString decodeUtf8(QByteArrayView bytes)
{
    // Without ConvertInitialBom the decoder would drop a leading byte-order mark, and two names
    // differing in it alone would become one.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

RegValue RegValue::dword(const QString &name, qint32 value)
{
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    return {name, RegDword, data};
}

RegValue RegValue::text(const QString &name, const QString &value)
{
    return {name, RegSz, value.toUtf8() + '\0'};
}

std::optional<qint32> RegValue::number() const
{
    if (type != RegDword || data.size() > 4)
        return std::nullopt;
    // The missing high bytes stay zero: the bytes 05 01 give 0x0105 = 261, and empty data gives 0.
    char bytes[4] = {};
    std::memcpy(bytes, data.constData(), size_t(data.size()));
    return qFromLittleEndian<qint32>(bytes);
}

bool RegKey::Name::operator==(const Name &other) const
{
    ++t_nameComparisons;
    return text == other.text;
}

quint64 RegKey::nameComparisons()
{
    return t_nameComparisons;
}

const RegValue *RegKey::find(const QString &name) const
{
    const auto it = m_index.constFind(Name{name});
    // The pointer goes into m_values, so it must not be used after a set() or putFirst(), which
    // may move the values.
    return it == m_index.cend() ? nullptr : &m_values[it->at];
}

void RegKey::set(RegValue value)
{
    // operator[] adds a new name with place -1, so one lookup serves both to find and to add. It
    // copies the name before value is moved from.
    Place &place = m_index[Name{value.name}];
    if (place.at >= 0) {
        m_values[place.at] = std::move(value);
        return;
    }
    place.at = m_values.size();
    m_values.append(std::move(value));
}

void RegKey::putFirst(const QList<RegValue> &values)
{
    // A key this program wrote starts with the same names in the same order: then only the
    // values change, and the index stays as it is.
    if (values.size() <= m_values.size() &&
        std::equal(values.cbegin(), values.cend(), m_values.cbegin(),
                   [](const RegValue &a, const RegValue &b) { return a.name == b.name; })) {
        std::copy(values.cbegin(), values.cend(), m_values.begin());
        return;
    }
    // The names differ, so list and index are rebuilt: a key with a, b, c that is given c, d ends
    // as c, d, a, b.
    QList<RegValue> others = std::move(m_values);
    m_values.clear();
    m_index.clear();
    m_values.reserve(values.size() + others.size());
    m_index.reserve(values.size() + others.size());
    for (const RegValue &v : values)
        set(v);
    for (RegValue &v : others) {
        Place &place = m_index[Name{v.name}];
        // A name that already has a place came with the new values, so its old value is dropped.
        if (place.at < 0) {
            place.at = m_values.size();
            m_values.append(std::move(v));
        }
    }
}

const RegKey *RegFile::findKey(const QString &path) const
{
    // Goes through the keys one by one, as a RegFile holds no index of them. Paths must match in
    // letter case too.
    const auto it =
        std::find_if(keys.cbegin(), keys.cend(), [&](const RegKey &k) { return k.path() == path; });
    return it == keys.cend() ? nullptr : &*it;
}

RegKey &RegFile::key(const QString &path)
{
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const RegKey &k) { return k.path() == path; });
    if (it != keys.end())
        return *it;
    // Appending may move the list, so references to keys handed out earlier must not be used
    // afterwards.
    keys.append(RegKey(path));
    return keys.back();
}

// Reads the file line by line, from one piece of text or from several in a row.
class RegParser
{
public:
    explicit RegParser(const RegFile::Keep &keep) : m_keep(keep) {}

    // Takes the next piece of the text; a line cut at its end is finished by the next piece.
    void feed(QByteArrayView text)
    {
        for (qsizetype start = 0;;) {
            const qsizetype end = text.indexOf('\n', start);
            if (end < 0) {
                // The rest waits for its line end, over as many pieces as that takes.
                m_cut += text.sliced(start);
                return;
            }
            if (m_cut.isEmpty()) {
                // A line that lies whole in this piece is parsed where it stands, without a copy.
                physicalLine(text.sliced(start, end - start));
            } else {
                m_cut += text.sliced(start, end - start);
                physicalLine(m_cut);
                // Empties the buffer but keeps its memory for the next cut line.
                m_cut.resize(0);
            }
            start = end + 1;
        }
    }

    RegFile finish()
    {
        // The last line may lack its '\n' and still be in m_cut. If it ends in a backslash as
        // well, it stays in m_continued, and the next step parses it as it is.
        physicalLine(m_cut);
        if (!m_continued.isEmpty())
            logicalLine(m_continued);
        m_file.keys.reserve(m_keys.size());
        for (ReadKey &k : m_keys) {
            // With no holes the index still fits the list, and both are handed over as they are.
            if (k.holes.isEmpty()) {
                m_file.keys.append(RegKey(std::move(k.path), std::move(k.values), std::move(k.index)));
                continue;
            }
            // Places behind a hole shift, so set() builds a new index: of values at 0, 1 and 2
            // with a hole at 1, the last moves to 1.
            RegKey key(std::move(k.path));
            for (qsizetype i = 0; i < k.values.size(); ++i) {
                if (!k.holes.contains(i))
                    key.set(std::move(k.values[i]));
            }
            m_file.keys.append(std::move(key));
        }
        return std::move(m_file);
    }

private:
    // A key as it is read. A line that cannot be read takes its value out and leaves a
    // hole, so that nothing has to move; keys with holes are packed at the end.
    struct ReadKey
    {
        QString path;
        QList<RegValue> values;
        RegKey::Index index;
        QSet<qsizetype> holes; // places in values
    };

    // CR LF or LF endings and trailing blanks are dropped, and a hex list continued with a
    // backslash at the end of the line is joined with the next line.
    void physicalLine(QByteArrayView line)
    {
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        // The indent of a continuation line goes, so that the joined list has no gap in it.
        if (!m_continued.isEmpty())
            line = line.trimmed();
        // Only a line with "=hex" starts a continuation, so a backslash at the end of some other
        // line does not swallow the next one.
        if (line.endsWith('\\') && (!m_continued.isEmpty() || line.contains("=hex"))) {
            m_continued += line.chopped(1);
            return;
        }
        if (m_continued.isEmpty()) {
            logicalLine(line);
            return;
        }
        m_continued += line;
        logicalLine(m_continued);
        m_continued.resize(0);
    }

    void logicalLine(QByteArrayView line)
    {
        if (line.isEmpty())
            return;
        // A header counts only as the first line with content, and a text without one is read all
        // the same. Further down it would count as unreadable.
        if (!m_seenContent && (line == kHeader || line == kHeader5 || line == "\xEF\xBB\xBFREGEDIT4")) {
            m_seenContent = true;
            return;
        }
        m_seenContent = true;
        if (line.startsWith(';')) {
            ++m_file.commentLines;
            return;
        }
        // A line starting with "[-" opens no key: it falls through and counts as unreadable.
        if (line.startsWith('[') && line.endsWith(']') && !line.startsWith("[-")) {
            const QString path = decodeUtf8(line.sliced(1, line.size() - 2));
            RegKey::Place &place = m_keyIndex[RegKey::Name{path}];
            // A path that comes up again goes on with the key first read under it, so each path
            // has one list of values.
            if (place.at < 0) {
                place.at = m_keys.size();
                m_keys.append(ReadKey{path, {}, {}, {}});
            }
            m_current = place.at;
            return;
        }
        RegValue value;
        qsizetype pos = 0;
        bool named = false;
        // The unnamed value: its name stays empty, and serialize() writes '@' for an empty name.
        if (line.startsWith('@')) {
            pos = 1;
            named = true;
        } else {
            m_name.resize(0);
            named = readQuoted(line, pos, m_name);
            value.name = decodeUtf8(m_name);
        }
        // m_current is -1 until a key line was read, so a value ahead of the first key is
        // unreadable.
        named = named && pos < line.size() && line[pos] == '=' && m_current >= 0;
        // An empty filter keeps every value; it is tested first because calling an empty
        // std::function throws.
        if (named && m_keep && !m_keep(m_keys[m_current].path, value.name))
            return;
        const bool readable = named && readData(line.sliced(pos + 1), value);
        if (!readable)
            ++m_file.unreadableLines;
        // Without a name there is no earlier value to take out.
        if (!named)
            return;
        ReadKey &key = m_keys[m_current];
        if (readable) {
            RegKey::Place &place = key.index[RegKey::Name{value.name}];
            if (place.at < 0) {
                place.at = key.values.size();
                key.values.append(std::move(value));
            } else {
                // Of several lines with one name the last wins, in the place of the first.
                key.values[place.at] = std::move(value);
            }
            return;
        }
        // An unreadable line also takes away an earlier value of its name, so that the older one
        // does not pass for it. As the name leaves the index, a readable line after that gets a
        // new place at the end.
        const auto it = key.index.constFind(RegKey::Name{value.name});
        if (it != key.index.cend()) {
            key.holes.insert(it->at); // the value counts as missing
            key.index.erase(it);
        }
    }

    // Held by reference, so the filter has to outlive the parser, as the arguments of parse() and
    // read() do.
    const RegFile::Keep &m_keep;
    RegFile m_file;
    QList<ReadKey> m_keys;
    RegKey::Index m_keyIndex; // path -> place in m_keys
    qsizetype m_current = -1;
    bool m_seenContent = false;
    QByteArray m_cut;       // a line cut by the end of a piece of text
    QByteArray m_continued; // a hex list continued on the next line
    QByteArray m_name;      // the name of the value being read, kept for its room
};

RegFile RegFile::parse(QByteArrayView text, const Keep &keep)
{
    RegParser parser(keep);
    parser.feed(text);
    return parser.finish();
}

RegFile RegFile::read(QIODevice &device, const Keep &keep)
{
    RegParser parser(keep);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // The next read overwrites the buffer; feed() has by then copied what it still needs.
    for (qint64 n; (n = device.read(buffer.data(), buffer.size())) > 0;)
        parser.feed(QByteArrayView(buffer.constData(), n));
    return parser.finish();
}

bool RegFile::serialize(const std::function<bool(QByteArrayView)> &write) const
{
    constexpr qsizetype kPiece = 1 << 16;
    QByteArray out = kHeader.toByteArray() + "\n";
    out.reserve(kPiece + 4096);
    for (const RegKey &k : keys) {
        // Brackets and backslashes in the path need no escapes, since the parser takes everything
        // between the first and the last bracket.
        out += "\n[" + k.path().toUtf8() + "]\n";
        for (const RegValue &v : k.values()) {
            if (v.name.isEmpty())
                out += '@';
            else
                appendQuoted(out, v.name.toUtf8());
            out += '=';
            appendData(out, v);
            out += '\n';
            // Checked after each value, so a piece runs past kPiece by what came last; the extra
            // 4096 bytes reserved leave room for that in the usual case.
            if (out.size() >= kPiece) {
                if (!write(out))
                    return false;
                out.resize(0);
            }
        }
    }
    // Hands over the remainder, which is empty when the last value has just filled a piece.
    return write(out);
}

QByteArray RegFile::serialize() const
{
    // The writer below cannot fail, so the result is dropped.
    QByteArray text;
    (void)serialize([&](QByteArrayView piece) {
        text += piece;
        return true;
    });
    return text;
}

} // namespace ravix
