/*
 * Reads one group of a key file and converts values between their plain and written forms.
 * readKeyGroup leaves values escaped, so a string value still has to go through unescapeKeyValue.
 * To write an Exec line, each argument is quoted first and the joined line escaped after, so a
 * backslash is doubled by both steps.
 */
#include "keyfile.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

namespace ravix {

KeyGroup readKeyGroup(const QString &path, const QString &groupName)
{
    KeyGroup out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    bool inGroup = false;
    const QString header = u'[' + groupName + u']';
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A group that appears again later in the file is entered again; it can add keys but
            // not replace earlier ones.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        // The first "=" divides the line, so "Exec=env A=1 x" keeps "env A=1 x" as its value. A
        // line without "=" or without a key is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.contains(u'[') || out.contains(key))
            continue;
        out.insert(key, line.mid(eq + 1).trimmed());
    }
    return out;
}

QString unescapeKeyValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        default:
            // This turns a doubled backslash into one; an unknown escape such as "\;" just loses
            // its backslash.
            out += next;
            break;
        }
    }
    return out;
}

QString escapeKeyValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
            break;
        }
    }
    // A leading blank would be dropped by a reader.
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

QString quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs its quotes, or it would vanish from the line.
    const bool quote = argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                                         [](QChar c) { return reserved.contains(c); });
    QString out;
    if (quote)
        out += u'"';
    for (const QChar c : argument) {
        // The other reserved characters need only the quotes around them; these four keep a
        // meaning inside quotes.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        out += c;
        // Doubled with or without quotes: "50%" becomes "50%%".
        if (c == u'%')
            out += u'%';
    }
    if (quote)
        out += u'"';
    return out;
}

} // namespace ravix
