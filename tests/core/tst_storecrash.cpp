// Kills a process that saves without pause at random moments, many times over, and
// checks that the store file is always whole: the old settings or the new, never a mix.
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

using namespace ravix;

namespace {

ClockSettings version(int n)
{
    ClockSettings s;
    s.MRL = n;
    s.UseWav = QStringLiteral("/sounds/%1.wav").arg(n).repeated(50); // long enough to take several writes
    s.fixvxy4 = n;
    return s;
}

[[noreturn]] void saveForever(const QString &path)
{
    SettingsStore store(path);
    for (int n = 0;; n = 1 - n)
        (void)store.SaveSettings(version(n), n, n);
}

} // namespace

class TestStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaveLeavesAWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("morvane/ravix.reg"));
        auto *rng = QRandomGenerator::global();
        const int rounds = 150;
        for (int round = 0; round < rounds; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), path});
            QVERIFY(child.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(path) && waited.elapsed() < 5000)
                QThread::msleep(1);
            QThread::usleep(rng->bounded(20000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());

            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const RegFile reg = RegFile::parse(file.readAll());
            QCOMPARE(reg.unreadableLines, 0);
            ClockSettings loaded;
            WindowPos pos;
            AppList apps;
            SettingsStore(path).LoadSettings(loaded, pos, apps);
            loaded.AlarmTimeText = ClockSettings{}.AlarmTimeText;
            QVERIFY2(loaded == version(0) || loaded == version(1),
                     qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(pos.Wx, loaded.MRL);
        }
        // Temporaries of killed saves are swept by the next save; only the store and its lock remain.
        QVERIFY(SettingsStore(path).SaveSettings(version(0), 0, 0));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("morvane"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("ravix.reg"), QStringLiteral("ravix.reg.lock")}));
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
