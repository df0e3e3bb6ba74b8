/*
 * Finds the desktop's handler for a MIME type and turns its Exec line into a command that opens an
 * address. The lookup walks association files built from the directories in XdgDirs, takes desktop
 * ids from them, and resolves each id to an entry file whose Exec line becomes a template with
 * "%1" for the address. The last step removes that placeholder and appends the text at the end.
 * Nothing is kept here between calls, so the caller supplies the directories and carries the
 * template from lookup to use.
 */
#include "linkcommand.h"

#include "keyfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ravix {

bool isWebAddress(const QString &text)
{
    return text.startsWith(QStringLiteral("http://"), Qt::CaseSensitive) ||
           text.startsWith(QStringLiteral("https://"), Qt::CaseSensitive);
}

namespace {

QString envOr(const char *name, const QString &fallback)
{
    // A variable that is set but empty counts as unset.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList dirList(const char *name, const QString &fallback)
{
    return envOr(name, fallback).split(u':', Qt::SkipEmptyParts);
}

QStringList applicationDirs(const XdgDirs &dirs)
{
    // The user's own directory comes first, so an entry there wins over a system one with the same
    // id.
    QStringList out;
    for (const QString &d : QStringList{dirs.dataHome} + dirs.dataDirs)
        if (!d.isEmpty())
            out << d + QStringLiteral("/applications");
    return out;
}

// mimeapps.list files in their order of importance.
QStringList mimeappsFiles(const XdgDirs &dirs)
{
    QStringList places;
    for (const QString &d : QStringList{dirs.configHome} + dirs.configDirs)
        if (!d.isEmpty())
            places << d;
    places += applicationDirs(dirs);
    QStringList out;
    for (const QString &place : places) {
        // Within one place the desktop-specific files go before the general one: with "kde"
        // listed, kde-mimeapps.list is read ahead of mimeapps.list.
        for (const QString &desktop : dirs.currentDesktops)
            out << place + u'/' + desktop + QStringLiteral("-mimeapps.list");
        out << place + QStringLiteral("/mimeapps.list");
    }
    return out;
}

std::optional<QString> installedEntry(const QString &desktopId, const XdgDirs &dirs)
{
    // An id has to be a plain file name; a slash would lead out of the applications directory.
    if (desktopId.isEmpty() || desktopId.contains(u'/'))
        return std::nullopt;
    for (const QString &dir : applicationDirs(dirs)) {
        const QString path = dir + u'/' + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

// The command template of an installed, usable entry.
std::optional<QString> entryTemplate(const QString &desktopId, const XdgDirs &dirs)
{
    const std::optional<QString> path = installedEntry(desktopId, dirs);
    if (!path)
        return std::nullopt;
    const KeyGroup entry = readKeyGroup(*path, QStringLiteral("Desktop Entry"));
    // installedEntry() gives only the first file of that id, so a hidden entry in the user's
    // directory also masks a system entry of the same name.
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    const QString exec = unescapeKeyValue(entry.value(QStringLiteral("Exec")));
    if (exec.trimmed().isEmpty())
        return std::nullopt;
    return execToTemplate(exec, unescapeKeyValue(entry.value(QStringLiteral("Name"))),
                          unescapeKeyValue(entry.value(QStringLiteral("Icon"))), *path);
}

std::optional<QString> firstUsable(const QString &list, const XdgDirs &dirs)
{
    // An id that is not installed or has no usable entry is passed over, so "a.desktop;b.desktop"
    // falls back to the second.
    for (const QString &id : list.split(u';', Qt::SkipEmptyParts))
        if (std::optional<QString> t = entryTemplate(id.trimmed(), dirs))
            return t;
    return std::nullopt;
}

QString quotedArgument(QString text)
{
    // Three quotes in a row inside a quoted argument are read by QProcess::splitCommand as one
    // literal quote, so a"b is written "a"""b".
    text.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + text + u'"';
}

} // namespace

XdgDirs XdgDirs::fromEnvironment()
{
    const QString home = QDir::homePath();
    XdgDirs dirs;
    dirs.configHome = envOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    dirs.configDirs = dirList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    dirs.dataHome = envOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    dirs.dataDirs = dirList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // Lower case, because these names become the prefixes of the mimeapps.list files.
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        dirs.currentDesktops << d.toLower();
    return dirs;
}

std::optional<QString> defaultHandlerTemplate(const QString &mimeType, const XdgDirs &dirs)
{
    // Each kind of association is searched through all files before the next kind, so a default in
    // the least important file still beats an added association in the most important one.
    const QStringList files = mimeappsFiles(dirs);
    for (const QString &file : files)
        if (auto t =
                firstUsable(readKeyGroup(file, QStringLiteral("Default Applications")).value(mimeType), dirs))
            return t;
    // No default chosen: the associations the user added, then those the programs declare.
    for (const QString &file : files)
        if (auto t =
                firstUsable(readKeyGroup(file, QStringLiteral("Added Associations")).value(mimeType), dirs))
            return t;
    for (const QString &dir : applicationDirs(dirs)) {
        const QString cache = dir + QStringLiteral("/mimeinfo.cache");
        if (auto t = firstUsable(readKeyGroup(cache, QStringLiteral("MIME Cache")).value(mimeType), dirs))
            return t;
    }
    return std::nullopt;
}

QString execToTemplate(const QString &exec, const QString &name, const QString &icon,
                       const QString &entryPath)
{
    QString out;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A percent sign at the very end has no code after it and is dropped.
        if (c != u'%' || i + 1 == exec.size()) {
            if (c != u'%')
                out += c;
            continue;
        }
        // Stepping i here consumes the code letter too, so in "%%f" the f is plain text.
        switch (exec.at(++i).unicode()) {
        case 'f':
        case 'F':
        case 'u':
        case 'U':
            out += QStringLiteral("%1");
            break;
        case '%':
            out += u'%';
            break;
        case 'c':
            out += quotedArgument(name);
            break;
        case 'k':
            out += quotedArgument(entryPath);
            break;
        case 'i':
            if (!icon.isEmpty())
                out += QStringLiteral("--icon ") + quotedArgument(icon);
            break;
        default: // deprecated and unknown codes are dropped
            break;
        }
    }
    return out;
}

QString removePlaceholder(QString commandTemplate)
{
    const qsizetype quoted = commandTemplate.indexOf(QStringLiteral("\"%1\""));
    if (quoted >= 0) {
        // Five characters are the quoted placeholder and the one before it: viewer "%1" has it at
        // 7, and removing from 6 leaves viewer.
        if (quoted > 0)
            commandTemplate.remove(quoted - 1, 5);
        return commandTemplate;
    }
    const qsizetype bare = commandTemplate.indexOf(QStringLiteral("%1"));
    if (bare > 0)
        commandTemplate.remove(bare - 1, 3);
    return commandTemplate;
}

QString linkCommandLine(const QString &commandTemplate, const QString &text)
{
    // The text goes last wherever the placeholder stood: viewer %1 --new becomes viewer --new
    // followed by the text. A template without a placeholder gets it too.
    return removePlaceholder(commandTemplate) + u' ' + text;
}

} // namespace ravix
