// How long the settings store takes to load and save when its main key holds many values
// that the clock does not know (a store shared with other tools, or grown by hand).
//
//   bench_store [COUNT...]          for each COUNT (default 5000 10000 20000 40000 520000):
//                                   a store of the 101 settings, the app list and COUNT
//                                   extra values is loaded and saved three times; prints
//                                   the file size and the best load and save times, and
//                                   checks that every extra value survived the saves
//   bench_store --write FILE COUNT  writes such a store to FILE and exits
//   bench_store --once COUNT        one load and one save of such a store, for callgrind
//
// 520000 extra values make a store of about 50 MB.
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace ravix;

namespace {

constexpr qint32 kLastValueRead = 7;

// An extra value of one of the forms a store holds: texts, numbers and binary data.
QByteArray extraLine(int n)
{
    const QByteArray name = "\"Extra" + QByteArray::number(n).rightJustified(7, '0') + "\"=";
    switch (n % 4) {
    case 0:
        return name + "dword:" + QByteArray::number(uint(n) * 2654435761u, 16).rightJustified(8, '0') + '\n';
    case 1:
        return name + "hex:" + QByteArray("0a,").repeated(31) + "0b\n";
    default:
        return name + "\"/home/user/sounds/" + QByteArray::number(n) + "/" +
               QByteArray("x").repeated(88 - 2 * QByteArray::number(n).size()) + ".wav\"\n";
    }
}

QByteArray storeText(int extraCount)
{
    // The defaults, except that the last value tells whether the key was read to its end.
    ClockSettings settings;
    settings.pinBottomLeft = kLastValueRead;
    const WindowPos pos;
    QByteArray out = "REGEDIT4\n\n[" + kMainKeyPath.toUtf8() + "]\n";
    for (const SettingField &f : mainKeyFields()) {
        out += QByteArray("\"") + f.name + "\"=";
        if (f.kind == ValueKind::Text)
            out += "\"" + (f.clockText.of(settings)).toUtf8() + "\"\n";
        else
            out += "dword:" +
                   QByteArray::number(f.kind == ValueKind::Pos ? pos.*f.pos : f.clockInt.of(settings), 16)
                       .rightJustified(8, '0') +
                   '\n';
    }
    for (int n = 0; n < extraCount; ++n)
        out += extraLine(n);
    out += "\n[" + kAppKeyPath.toUtf8() + "]\n";
    for (const QString &name : SettingsStore::appListValueNames())
        out += "\"" + name.toUtf8() + "\"=\"NONE\"\n";
    return out;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The extra values of the main key, in their stored order.
QList<RegValue> extraValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const RegFile reg = RegFile::parse(file.readAll());
    const RegKey *key = reg.findKey(kMainKeyPath);
    if (!key)
        return {};
    QList<RegValue> extras;
    for (const RegValue &v : key->values()) {
        if (v.name.startsWith(QLatin1String("Extra")))
            extras << v;
    }
    return extras;
}

int run(const QList<int> &counts)
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ravix.reg"));
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("extra values"), 12)
               .arg(QStringLiteral("file MB"), 8)
               .arg(QStringLiteral("load ms"), 9)
               .arg(QStringLiteral("save ms"), 9)
               .arg(QStringLiteral("load+save ms"), 13)
        << Qt::flush;
    for (const int count : counts) {
        const QByteArray text = storeText(count);
        if (!writeFile(path, text))
            return 2;
        const QList<RegValue> before = extraValues(path);
        SettingsStore store(path);
        qint64 bestLoad = std::numeric_limits<qint64>::max();
        qint64 bestSave = bestLoad;
        for (int round = 0; round < 3; ++round) {
            ClockSettings settings;
            WindowPos pos;
            AppList apps;
            QElapsedTimer timer;
            timer.start();
            store.LoadSettings(settings, pos, apps);
            bestLoad = std::min(bestLoad, timer.elapsed());
            if (settings.pinBottomLeft != kLastValueRead) {
                out << "the settings were not read\n";
                return 1;
            }
            timer.start();
            const StoreResult saved = store.SaveSettings(settings, pos.left, pos.top);
            bestSave = std::min(bestSave, timer.elapsed());
            if (!saved) {
                out << "the save failed: " << saved.message << '\n';
                return 1;
            }
        }
        if (extraValues(path) != before) {
            out << "the extra values did not survive the save\n";
            return 1;
        }
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(count, 12)
                   .arg(double(text.size()) / 1e6, 8, 'f', 1)
                   .arg(bestLoad, 9)
                   .arg(bestSave, 9)
                   .arg(bestLoad + bestSave, 13)
            << Qt::flush;
    }
    return 0;
}

// One load and one save, as a commit's save does them (the save reads the file anew).
int once(int count)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ravix.reg"));
    if (!writeFile(path, storeText(count)))
        return 2;
    SettingsStore store(path);
    ClockSettings settings;
    WindowPos pos;
    AppList apps;
    store.LoadSettings(settings, pos, apps);
    settings.fontSize = 30;
    return store.SaveSettings(settings, pos.left, pos.top) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--write"))
        return writeFile(args[1], storeText(args[2].toInt())) ? 0 : 2;
    if (args.size() == 2 && args[0] == QLatin1String("--once"))
        return once(args[1].toInt());

    QList<int> counts;
    for (const QString &arg : args) {
        bool ok = false;
        counts << arg.toInt(&ok);
        if (!ok || counts.back() < 0) {
            QTextStream(stderr) << "usage: bench_store [COUNT...] | --write FILE COUNT\n";
            return 2;
        }
    }
    if (counts.isEmpty())
        counts = {5000, 10000, 20000, 40000, 520000};
    return run(counts);
}
