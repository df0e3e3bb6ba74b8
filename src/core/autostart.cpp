/*
 * Reads, writes and removes the desktop entry that starts the clock at login. Nothing is cached:
 * the query looks at the file each time, and switching on asks that same query before it writes.
 * Failures pass through one helper that fills in the caller's message and returns false.
 */
#include "autostart.h"

#include "appid.h"
#include "keyfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ravix {

QString autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + kApplicationId + QStringLiteral(".desktop");
}

bool autostartEnabled()
{
    const QString path = autostartEntryPath();
    if (!QFileInfo(path).isFile())
        return false;
    // Only the exact text "true" switches the entry off; with another value it stays on.
    return readKeyGroup(path, QStringLiteral("Desktop Entry")).value(QStringLiteral("Hidden")) !=
           QStringLiteral("true");
}

QByteArray autostartEntryText(const QString &program)
{
    // The path is quoted for Exec first and escaped as a key value second, as a reader undoes the
    // two in reverse. Both places are filled by one arg() call, so a "%2" inside the path is not
    // replaced.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=ravix\n"
                                        "Name[ja]=ポラベル\n"
                                        "Comment=Starts the desktop clock at login\n"
                                        "Comment[ja]=ログイン時に時計を起動します\n"
                                        "Exec=%1\n"
                                        "Icon=%2\n"
                                        "Terminal=false\n")
                             .arg(escapeKeyValue(quoteExecArgument(program)), kApplicationId);
    return text.toUtf8();
}

namespace {

bool fail(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = path + QStringLiteral(": ") + reason;
    return false;
}

// This program's full path; the entry starts the program that wrote it.
QString thisProgram()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return path.isEmpty() ? QStringLiteral("ravix") : path;
}

} // namespace

bool setAutostart(bool on, QString *error)
{
    const QString path = autostartEntryPath();
    if (!on) {
        QFile entry(path);
        // exists() follows links and reports a dangling one as missing; the link test makes sure
        // that it is removed too.
        if (!QFileInfo(path).isSymLink() && !entry.exists())
            return true;
        return entry.remove() || fail(error, path, entry.errorString());
    }
    // An entry that is on already is left as the user may have edited it.
    if (autostartEnabled())
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, folder, QStringLiteral("cannot create the folder"));
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        return fail(error, path, entry.errorString());
    // The result of write() can go unchecked, since commit() fails after a write error and leaves
    // the old entry in place.
    entry.write(autostartEntryText(thisProgram()));
    return entry.commit() || fail(error, path, entry.errorString());
}

} // namespace ravix
