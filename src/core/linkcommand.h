// What the clock's link label needs to open an address without the desktop's opener:
// which texts are web addresses, the command of the desktop's default web browser or
// mail program (from the freedesktop MIME associations and the program's desktop entry),
// and how the address is put into that command.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ravix {

// Exactly "http://" or "https://" at the start, lower case; anything else is taken for a
// mail address.
bool isWebAddress(const QString &text);

// Where the freedesktop files are looked for, most important first in each list.
struct XdgDirs
{
    QString configHome;
    QStringList configDirs;
    QString dataHome;
    QStringList dataDirs;
    QStringList currentDesktops; // XDG_CURRENT_DESKTOP, lower case

    // From the environment, with the defaults of the base-directory rules.
    static XdgDirs fromEnvironment();
};

// The command template of the default handler of a MIME type ("text/html",
// "x-scheme-handler/mailto"): the Exec line of its desktop entry with the file and URL
// field codes (%f %F %u %U) written as the placeholder "%1", %c and %k filled in, %i
// turned into the icon option and the other field codes removed. Nothing when no
// handler is set or its entry has no Exec line.
[[nodiscard]] std::optional<QString> defaultHandlerTemplate(const QString &mimeType, const XdgDirs &dirs);

// An Exec line of a desktop entry (already unescaped) as a command template.
QString execToTemplate(const QString &exec, const QString &name, const QString &icon,
                       const QString &entryPath);

// Takes the placeholder out of a command template: a quoted "%1" together with the
// character in front of it, or else a bare %1 with the character in front of it. A
// placeholder at the very beginning has nothing in front of it and stays.
QString removePlaceholder(QString commandTemplate);

// The command line that opens `text` with a template: placeholder out, one blank, text.
QString linkCommandLine(const QString &commandTemplate, const QString &text);

} // namespace ravix
