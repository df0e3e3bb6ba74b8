#include "systemclock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace ravix;

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// A link put in the place of `path` at once, as zone tools and the time-date service do.
bool replaceWithLink(const QString &path, const QString &target)
{
    const QByteArray next = QFile::encodeName(path + QStringLiteral(".new"));
    return ::symlink(QFile::encodeName(target).constData(), next.constData()) == 0 &&
           std::rename(next.constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

// The clock tells a change of the time zone as a jump: the zone file rewritten or
// replaced, whichever way; other files beside it change nothing.
class TestSystemClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoneChangeIsAJump()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString zone = dir.filePath(QStringLiteral("localtime"));
        const QString tokyo = dir.filePath(QStringLiteral("Tokyo"));
        const QString newYork = dir.filePath(QStringLiteral("New_York"));
        QVERIFY(writeFile(tokyo, "TZif tokyo"));
        QVERIFY(writeFile(newYork, "TZif new york"));
        QVERIFY(replaceWithLink(zone, tokyo));
        SystemClock clock(zone);
        clock.watch();
        QSignalSpy jumped(&clock, &Clock::jumped);

        // Another file of the folder first: had it counted, the count would run ahead.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("hostname")), "clock"));
        QVERIFY(replaceWithLink(zone, newYork));
        QTRY_COMPARE(jumped.size(), 1);
        // The file the new link names, rewritten in place (new rules for the zone).
        QVERIFY(writeFile(tokyo, "TZif tokyo, no longer the zone"));
        QVERIFY(writeFile(newYork, "TZif new york, new rules"));
        QTRY_COMPARE(jumped.size(), 2);

        // A regular file in its place, then that file rewritten in place.
        QVERIFY(writeFile(zone + QStringLiteral(".new"), "TZif utc"));
        QVERIFY(std::rename(QFile::encodeName(zone + QStringLiteral(".new")).constData(),
                            QFile::encodeName(zone).constData()) == 0);
        QTRY_COMPARE(jumped.size(), 3);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("adjtime")), "0.0"));
        QVERIFY(writeFile(zone, "TZif utc, rewritten"));
        QTRY_COMPARE(jumped.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestSystemClock)
#include "tst_systemclock.moc"
