/*
 * Checks that the settings and place kept last reach the store once, whichever way the clock ends.
 * The tests build a ClosingSave on a SettingsStore whose path lies in a new temporary folder. The
 * save is claimed either by saveKept(), which also carries it out, or by begin(), whose caller
 * reports the result with finish(); finished() lets other threads wait for that result. What was
 * written is read back through a second store on the same path.
 */
#include "closingsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace ravix;
using namespace std::chrono_literals;
using Outcome = ClosingSave::Outcome;

// Test data columns pass through Qt's meta-type system. The macro has to stand outside any
// namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(ravix::ClosingSave::Outcome)

class TestClosingSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    QString storePath() const { return m_dir->filePath(u"morvane/ravix.reg"_qs); }
    // What a later start of the clock would load.
    std::pair<ClockSettings, WindowPos> stored() const
    {
        ClockSettings settings;
        WindowPos pos;
        AppList apps;
        // A new store object on the same path makes the values come from the file and not from
        // anything m_store holds in memory. The app list is loaded only because the call asks for
        // it.
        SettingsStore(storePath()).LoadSettings(settings, pos, apps);
        return {settings, pos};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // storePath() reads m_dir, so the new folder has to be in place first. The subfolder
        // "morvane" is not created here, so a row can put something else under that name.
        m_store = std::make_unique<SettingsStore>(storePath());
    }

    // What was kept last is saved; a hidden clock saves nothing; a store that cannot be
    // written is told.
    void savesWhatWasKept_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<QString>("store"); // "file", "folder is a file", "named pipe"
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("shown") << 0 << u"file"_qs << Outcome::Saved;
        QTest::newRow("hidden") << 2 << u"file"_qs << Outcome::NothingToSave;
        QTest::newRow("store cannot be written") << 0 << u"folder is a file"_qs << Outcome::Failed;
        // Refused differs from Failed below: it carries a message too, yet finished() gives true
        // for it.
        QTest::newRow("store refused at start") << 0 << u"named pipe"_qs << Outcome::Refused;
    }
    void savesWhatWasKept()
    {
        QFETCH(int, faceShows);
        QFETCH(QString, store);
        QFETCH(Outcome, outcome);
        if (store == u"folder is a file"_qs)
            QVERIFY(QFile(m_dir->filePath(u"morvane"_qs)).open(QIODevice::WriteOnly));
        if (store == u"named pipe"_qs) {
            QVERIFY(QDir(m_dir->path()).mkdir(u"morvane"_qs));
            // A pipe occupies the store's own path, so something exists there that is not a
            // regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(storePath()).constData(), 0600), 0);
        }
        {
            ClockSettings loaded;
            WindowPos pos;
            AppList apps;
            // Stands for the start of the clock. It has to come before the save, because the
            // refusal expected in the pipe row is one met at start.
            m_store->LoadSettings(loaded, pos, apps);
        }
        ClosingSave closing(*m_store);
        ClockSettings settings;
        settings.fontSize = 30;
        closing.keepSettings(settings);
        closing.keepPlace({10, 20});
        settings.fontSize = 31;
        // Changed only for the second keepSettings(), so the hidden row also shows that the last
        // kept faceShows decides, not the first.
        settings.faceShows = faceShows;
        closing.keepSettings(settings);
        closing.keepPlace({-40, 700});

        const std::optional<ClosingSave::Kept> kept = closing.saveKept();
        QVERIFY(kept);
        QCOMPARE(kept->outcome, outcome);
        QCOMPARE(kept->result.message.isEmpty(),
                 outcome == Outcome::Saved || outcome == Outcome::NothingToSave);
        QCOMPARE(closing.finished(0ms), std::optional<bool>(outcome != Outcome::Failed));
        // False for the pipe as well, since isFile() accepts regular files only. In the hidden row
        // it shows that neither the load nor the save created a file.
        QCOMPARE(QFileInfo(storePath()).isFile(), outcome == Outcome::Saved);
        if (outcome == Outcome::Saved) {
            const auto [loaded, pos] = stored();
            QCOMPARE(loaded.fontSize, 31);
            QCOMPARE(pos.left, -40);
            QCOMPARE(pos.top, 700);
        }
        // Once only.
        QVERIFY(!closing.saveKept());
        QVERIFY(!closing.begin());
    }

    // The window's close claims the save first: a save without it waits for its outcome
    // and makes none of its own.
    void closeFirst()
    {
        ClosingSave closing(*m_store);
        QVERIFY(closing.begin());
        QCOMPARE(closing.finished(0ms), std::nullopt);
        // Starts as true so that the check below can pass only if the thread really ran and got
        // nothing from saveKept().
        bool savedToo = true;
        std::optional<bool> seen;
        std::thread other([&] {
            savedToo = closing.saveKept().has_value();
            seen = closing.finished(10s);
        });
        // May run before or after the thread's calls: begin() has already claimed the save, and
        // finished() gives the same answer whether it waits or finds the outcome there. The join
        // must precede the checks, which read plain variables and leave the function on failure.
        closing.finish(false);
        other.join();
        QVERIFY(!savedToo);
        QCOMPARE(seen, std::optional<bool>(false));
        QVERIFY(!QFile::exists(storePath()));
    }

    // Several ends at once (the signals' thread, the exit of the event loop, the close):
    // exactly one saves.
    void oneSaveOfMany()
    {
        ClosingSave closing(*m_store);
        std::atomic<int> saves{0};
        std::atomic<int> seenSaved{0};
        std::vector<std::thread> ends;
        for (int i = 0; i < 8; ++i)
            ends.emplace_back([&] {
                if (closing.saveKept())
                    ++saves;
                // Counted by all eight threads, including the seven whose saveKept() came back
                // empty and who wait here for the one that saves.
                if (closing.finished(10s) == std::optional<bool>(true))
                    ++seenSaved;
            });
        for (std::thread &end : ends)
            end.join();
        QCOMPARE(saves.load(), 1);
        QCOMPARE(seenSaved.load(), 8);
    }

    // The line tells why, what became of the settings, and where they are.
    void line()
    {
        ClosingSave closing(*m_store);
        const QByteArray why = "ravix: the display broke; ";
        // Only the text is tested: the outcome is handed in, and no save has run.
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::Saved, {}}),
                 why + "the settings and the clock's place were saved without it in " +
                     QFile::encodeName(storePath()) + '\n');
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::NothingToSave, {}}),
                 why + "the clock is hidden and saves nothing\n");
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::Refused, {}}),
                 why + "the store was refused at start, and nothing was saved\n");
        StoreResult failed;
        failed.ok = false;
        failed.message = u"'MRL' の設定に失敗しました"_qs;
        failed.path = "/x/ravix.reg";
        failed.reason = u"Read-only file system"_qs;
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::Failed, failed}),
                 why + failed.line() + '\n');
    }
};

QTEST_GUILESS_MAIN(TestClosingSave)
#include "tst_closingsave.moc"
