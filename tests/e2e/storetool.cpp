// Writes and reads the clock's settings store for the end-to-end tests, through the
// same store code the clock uses, so a fixture is always a complete, well-formed store.
//
//   ravix_store write FILE [NAME=VALUE...]   defaults with these values changed
//   ravix_store read FILE NAME...            prints each value as the clock would load it
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

using ravix::SettingField;
using ravix::ValueKind;

// A linear search by exact, case-sensitive name. Null means that no stored value has that name,
// and both commands turn it into a failure before they use the field.
const SettingField *findField(const QString &name)
{
    for (const SettingField &f : ravix::settingFields()) {
        if (f.valueName() == name)
            return &f;
    }
    return nullptr;
}

// Hands back the exit code, so that a caller can report and leave in one statement. The message
// goes to stderr, which leaves stdout to the values that a test reads.
int fail(const QString &message)
{
    QTextStream(stderr) << "ravix_store: " << message << Qt::endl;
    return 2;
}

// Every assignment is parsed before the directory or the store is touched, so a bad one anywhere
// in the list leaves the disk as it was.
int writeStore(const QString &path, const QStringList &assignments)
{
    ravix::ClockSettings settings;
    ravix::WindowPos pos;
    for (const QString &assignment : assignments) {
        // Splits at the first "=", so a value may hold more of them: "A=b=c" gives the name "A"
        // and the value "b=c". With no "=" (-1) or an empty name (0) no field is looked up, and
        // the assignment is refused.
        const qsizetype eq = assignment.indexOf(u'=');
        const QString name = assignment.left(eq);
        const QString value = assignment.mid(eq + 1);
        const SettingField *f = eq > 0 ? findField(name) : nullptr;
        if (!f)
            return fail(QStringLiteral("no stored value %1").arg(assignment));
        if (f->kind == ValueKind::Text) {
            f->clockText.of(settings) = value;
            continue;
        }
        bool ok = false;
        // Base 10 is fixed, so "0x10" is refused, as is an empty value.
        const qint32 number = value.toInt(&ok, 10);
        if (!ok)
            return fail(QStringLiteral("%1 is not a whole number").arg(assignment));
        if (f->kind == ValueKind::Pos)
            pos.*f->pos = number;
        else
            f->clockInt.of(settings) = number;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    ravix::SettingsStore store(path);
    const ravix::StoreResult saved = store.SaveSettings(settings, pos.left, pos.top);
    if (!saved)
        return fail(saved.message);
    return 0;
}

// Prints one value a line, in the order asked. An unknown name ends the run with 2, after the
// values before it have been printed.
int readStore(const QString &path, const QStringList &names)
{
    ravix::ClockSettings settings;
    ravix::WindowPos pos;
    ravix::AppList apps;
    ravix::SettingsStore(path).LoadSettings(settings, pos, apps);
    QTextStream out(stdout);
    for (const QString &name : names) {
        const SettingField *f = findField(name);
        if (!f)
            return fail(QStringLiteral("no stored value %1").arg(name));
        if (f->kind == ValueKind::Text)
            out << f->clockText.of(settings) << Qt::endl;
        else if (f->kind == ValueKind::Pos)
            out << pos.*f->pos << Qt::endl;
        else
            out << f->clockInt.of(settings) << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Both takeFirst() calls below rely on this check, as they need a non-empty list.
    if (args.size() < 2)
        return fail(QStringLiteral("usage: ravix_store write FILE [NAME=VALUE...] | read FILE NAME..."));
    const QString command = args.takeFirst();
    const QString path = args.takeFirst();
    if (command == u"write")
        return writeStore(path, args);
    if (command == u"read")
        return readStore(path, args);
    return fail(QStringLiteral("unknown command %1").arg(command));
}
