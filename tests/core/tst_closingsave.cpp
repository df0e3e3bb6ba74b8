#include "closingsave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

using namespace ravix;
using namespace std::chrono_literals;
using Outcome = ClosingSave::Outcome;

Q_DECLARE_METATYPE(ravix::ClosingSave::Outcome)

class TestClosingSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString storePath() const { return m_dir->filePath(u"morvane/ravix.reg"_qs); }
    // What a later start of the clock would load.
    std::pair<ClockSettings, WindowPos> stored() const
    {
        ClockSettings settings;
        WindowPos pos;
        AppList apps;
        SettingsStore(storePath()).LoadSettings(settings, pos, apps);
        return {settings, pos};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // What was kept last is saved; a hidden clock saves nothing; a store that cannot be
    // written is told.
    void savesWhatWasKept_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("shown") << 0 << true << Outcome::Saved;
        QTest::newRow("hidden") << 2 << true << Outcome::NothingToSave;
        QTest::newRow("store cannot be written") << 0 << false << Outcome::Failed;
    }
    void savesWhatWasKept()
    {
        QFETCH(int, faceShows);
        QFETCH(bool, writable);
        QFETCH(Outcome, outcome);
        if (!writable) // a file where the store's folder would be
            QVERIFY(QFile(m_dir->filePath(u"morvane"_qs)).open(QIODevice::WriteOnly));
        ClosingSave closing(storePath());
        ClockSettings settings;
        settings.fontSize = 30;
        closing.keepSettings(settings);
        closing.keepPlace({10, 20});
        settings.fontSize = 31;
        settings.faceShows = faceShows;
        closing.keepSettings(settings);
        closing.keepPlace({-40, 700});

        const std::optional<ClosingSave::Kept> kept = closing.saveKept();
        QVERIFY(kept);
        QCOMPARE(kept->outcome, outcome);
        QCOMPARE(kept->message.isEmpty(), outcome != Outcome::Failed);
        QCOMPARE(closing.finished(0ms), std::optional<bool>(outcome != Outcome::Failed));
        QCOMPARE(QFile::exists(storePath()), outcome == Outcome::Saved);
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
        ClosingSave closing(storePath());
        QVERIFY(closing.begin());
        QCOMPARE(closing.finished(0ms), std::nullopt);
        bool savedToo = true;
        std::optional<bool> seen;
        std::thread other([&] {
            savedToo = closing.saveKept().has_value();
            seen = closing.finished(10s);
        });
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
        ClosingSave closing(storePath());
        std::atomic<int> saves{0};
        std::atomic<int> seenSaved{0};
        std::vector<std::thread> ends;
        for (int i = 0; i < 8; ++i)
            ends.emplace_back([&] {
                if (closing.saveKept())
                    ++saves;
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
        ClosingSave closing(storePath());
        QCOMPARE(
            closing.line(u"the display broke"_qs, {Outcome::Saved, {}}),
            u"ravix: the display broke; the settings and the clock's place were saved without it in "_qs +
                storePath() + u'\n');
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::NothingToSave, {}}),
                 u"ravix: the display broke; the clock is hidden and saves nothing\n"_qs);
        QCOMPARE(closing.line(u"the display broke"_qs, {Outcome::Failed, u"'MRL' の設定に失敗しました"_qs}),
                 u"ravix: the display broke; 'MRL' の設定に失敗しました: "_qs + storePath() + u'\n');
    }
};

QTEST_GUILESS_MAIN(TestClosingSave)
#include "tst_closingsave.moc"
