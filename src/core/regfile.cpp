#include "regfile.h"

#include <QStringDecoder>
#include <algorithm>

namespace ravix {

namespace {

constexpr QByteArrayView kHeader = "REGEDIT4";
constexpr QByteArrayView kHeader5 = "Windows Registry Editor Version 5.00";

// Reads a quoted text with the \\ and \" escapes starting at line[pos] (the opening
// quote). Returns false when it is not closed or uses another escape.
bool readQuoted(QByteArrayView line, qsizetype &pos, QByteArray &out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"'))
                return false;
        }
        out += line[pos];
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

bool readHexBytes(QByteArrayView list, QByteArray &out)
{
    list = list.trimmed();
    if (list.isEmpty())
        return true;
    qsizetype start = 0;
    while (start <= list.size()) {
        qsizetype end = list.indexOf(',', start);
        if (end < 0)
            end = list.size();
        const QByteArrayView item = list.sliced(start, end - start).trimmed();
        if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0)
            return false;
        out += char(hexDigit(item[0]) * 16 + hexDigit(item[1]));
        start = end + 1;
    }
    return true;
}

// Reads the part after '=' into value; false when it is not one of the known forms.
bool readData(QByteArrayView data, RegValue &value)
{
    if (data.startsWith('"')) {
        qsizetype pos = 0;
        QByteArray text;
        if (!readQuoted(data, pos, text) || pos != data.size())
            return false;
        value.type = RegSz;
        value.data = text + '\0';
        return true;
    }
    if (data.startsWith("dword:")) {
        quint32 number = 0;
        if (!readHexNumber(data.sliced(6), number))
            return false;
        value.type = RegDword;
        value.data = RegValue::dword({}, qint32(number)).data;
        return true;
    }
    quint32 type = RegBinary;
    qsizetype listStart = 0;
    if (data.startsWith("hex:")) {
        listStart = 4;
    } else if (data.startsWith("hex(")) {
        const qsizetype close = data.indexOf("):");
        if (close < 0 || !readHexNumber(data.sliced(4, close - 4), type))
            return false;
        listStart = close + 2;
    } else {
        return false;
    }
    value.type = type;
    value.data.clear();
    return readHexBytes(data.sliced(listStart), value.data);
}

QByteArray quoted(QByteArrayView text)
{
    QByteArray out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A text that the quoted form can carry: one closing zero byte, valid UTF-8, and no
// control characters that would break the line.
bool fitsQuotedForm(const QByteArray &data)
{
    if (data.isEmpty() || !data.endsWith('\0'))
        return false;
    const QByteArrayView text(data.constData(), data.size() - 1);
    if (std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; }))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text);
    return !decoder.hasError();
}

QByteArray formatData(const RegValue &value)
{
    if (value.type == RegSz && fitsQuotedForm(value.data))
        return quoted(QByteArrayView(value.data.constData(), value.data.size() - 1));
    if (value.type == RegDword && value.data.size() == 4) {
        quint32 number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | uchar(value.data[i]);
        return "dword:" + QByteArray::number(number, 16).rightJustified(8, '0');
    }
    QByteArray out =
        value.type == RegBinary ? QByteArray("hex:") : "hex(" + QByteArray::number(value.type, 16) + "):";
    for (qsizetype i = 0; i < value.data.size(); ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(uchar(value.data[i]), 16).rightJustified(2, '0');
    }
    return out;
}

// Splits the file into logical lines: CR LF or LF endings, trailing blanks dropped, and a
// hex list continued with a backslash at the end of the line joined with the next.
QList<QByteArray> logicalLines(QByteArrayView text)
{
    QList<QByteArray> lines;
    QByteArray pending;
    for (QByteArrayView line : QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.chop(1);
        if (!pending.isEmpty())
            line = line.trimmed();
        if (line.endsWith('\\') && (!pending.isEmpty() || line.contains("=hex"))) {
            pending += line.chopped(1);
            continue;
        }
        lines.append(pending + line.toByteArray());
        pending.clear();
    }
    if (!pending.isEmpty())
        lines.append(pending);
    return lines;
}

} // namespace

QString decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

RegValue RegValue::dword(const QString &name, qint32 value)
{
    const quint32 bits = quint32(value);
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((bits >> (8 * i)) & 0xff);
    return {name, RegDword, data};
}

RegValue RegValue::text(const QString &name, const QString &value)
{
    return {name, RegSz, value.toUtf8() + '\0'};
}

const RegValue *RegKey::find(const QString &name) const
{
    const auto it =
        std::find_if(values.cbegin(), values.cend(), [&](const RegValue &v) { return v.name == name; });
    return it == values.cend() ? nullptr : &*it;
}

void RegKey::set(const RegValue &value)
{
    const auto it =
        std::find_if(values.begin(), values.end(), [&](const RegValue &v) { return v.name == value.name; });
    if (it == values.end())
        values.append(value);
    else
        *it = value;
}

void RegKey::remove(const QString &name)
{
    values.removeIf([&](const RegValue &v) { return v.name == name; });
}

const RegKey *RegFile::findKey(const QString &path) const
{
    const auto it = std::find_if(keys.cbegin(), keys.cend(), [&](const RegKey &k) { return k.path == path; });
    return it == keys.cend() ? nullptr : &*it;
}

RegKey &RegFile::key(const QString &path)
{
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const RegKey &k) { return k.path == path; });
    if (it != keys.end())
        return *it;
    keys.append(RegKey{path, {}});
    return keys.back();
}

RegFile RegFile::parse(QByteArrayView text)
{
    RegFile file;
    RegKey *current = nullptr;
    bool seenContent = false;
    for (const QByteArray &line : logicalLines(text)) {
        if (line.isEmpty())
            continue;
        if (!seenContent && (line == kHeader || line == kHeader5 || line == "\xEF\xBB\xBFREGEDIT4")) {
            seenContent = true;
            continue;
        }
        seenContent = true;
        if (line.startsWith(';')) {
            ++file.commentLines;
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']') && !line.startsWith("[-")) {
            current = &file.key(decodeUtf8(line.sliced(1, line.size() - 2)));
            continue;
        }
        RegValue value;
        qsizetype pos = 0;
        bool named = false;
        if (line.startsWith('@')) {
            pos = 1;
            named = true;
        } else {
            QByteArray name;
            named = readQuoted(line, pos, name);
            value.name = decodeUtf8(name);
        }
        named = named && pos < line.size() && line[pos] == '=';
        if (named && current && readData(QByteArrayView(line).sliced(pos + 1), value)) {
            current->set(value);
            continue;
        }
        ++file.unreadableLines;
        if (named && current)
            current->remove(value.name); // the value counts as missing
    }
    return file;
}

QByteArray RegFile::serialize() const
{
    QByteArray out = kHeader.toByteArray() + "\n";
    for (const RegKey &k : keys) {
        out += "\n[" + k.path.toUtf8() + "]\n";
        for (const RegValue &v : k.values)
            out +=
                (v.name.isEmpty() ? QByteArray("@") : quoted(v.name.toUtf8())) + '=' + formatData(v) + '\n';
    }
    return out;
}

} // namespace ravix
