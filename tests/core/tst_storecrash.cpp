// Kills a process that saves without pause at random moments, many times over, and
// checks that the store file is always whole: the old settings or the new, never a mix.
// The moments come from a seed that the test prints; RAVIX_STORECRASH_SEED=N replays it.
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <random>
#include <unistd.h>

using namespace ravix;

namespace {

ClockSettings version(int n)
{
    ClockSettings s;
    s.horizontalMotion = n;
    s.hourlySoundPath =
        QStringLiteral("/sounds/%1.wav").arg(n).repeated(50); // long enough to take several writes
    s.pinBottomLeft = n;
    return s;
}

[[noreturn]] void saveForever(const QString &path)
{
    SettingsStore store(path);
    for (int n = 0;; n = 1 - n)
        (void)store.SaveSettings(version(n), n, n);
}

// The seed from RAVIX_STORECRASH_SEED, or a fresh one.
quint32 killSeed()
{
    bool ok = false;
    const quint32 given = qEnvironmentVariable("RAVIX_STORECRASH_SEED").toUInt(&ok);
    return ok ? given : std::random_device{}();
}

} // namespace

class TestStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaveLeavesAWholeFile_data()
    {
        QTest::addColumn<bool>("throughLink"); // the store is a symbolic link to real/ravix.reg
        QTest::addColumn<int>("rounds");
        QTest::newRow("store") << false << 150;
        QTest::newRow("symlinked store") << true << 50;
    }
    void killedSaveLeavesAWholeFile()
    {
        QFETCH(bool, throughLink);
        QFETCH(int, rounds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("morvane/ravix.reg"));
        // The file that saves replace, and beside which their temporaries and lock lie.
        const QString target = throughLink ? dir.filePath(QStringLiteral("real/ravix.reg")) : path;
        if (throughLink) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("morvane"))));
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
            QCOMPARE(::symlink("../real/ravix.reg", QFile::encodeName(path).constData()), 0);
        }
        const quint32 seed = killSeed();
        qInfo("kill moments from seed %u (replay with RAVIX_STORECRASH_SEED=%u)", seed, seed);
        QRandomGenerator rng(seed);
        for (int round = 0; round < rounds; ++round) {
            const QByteArray where = QStringLiteral("round %1, seed %2").arg(round).arg(seed).toUtf8();
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), path});
            QVERIFY2(child.waitForStarted(), where);
            // The first save of the first round: a bound on a failure only, a loaded
            // machine may take its time.
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(target) && waited.elapsed() < 60000)
                QThread::msleep(1);
            QThread::usleep(rng.bounded(20000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY2(child.waitForFinished(), where);

            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), where);
            const RegFile reg = RegFile::parse(file.readAll());
            QVERIFY2(reg.unreadableLines == 0, where);
            ClockSettings loaded;
            WindowPos pos;
            AppList apps;
            SettingsStore(path).LoadSettings(loaded, pos, apps);
            loaded.setTimeText = ClockSettings{}.setTimeText;
            QVERIFY2(loaded == version(0) || loaded == version(1), where);
            QVERIFY2(pos.left == loaded.horizontalMotion, where);
        }
        // Temporaries of killed saves are swept by the next save; only the store and its lock remain.
        QVERIFY(SettingsStore(path).SaveSettings(version(0), 0, 0));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("ravix.reg"), QStringLiteral("ravix.reg.lock")}));
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--save-forever") == 0)
        saveForever(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestStoreCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storecrash.moc"
