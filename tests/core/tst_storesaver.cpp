#include "files.h"
#include "settingmeanings.h"
#include "storesaver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

using namespace ravix;
using namespace ravix::test;

Q_DECLARE_METATYPE(ravix::StoreResult)

namespace {

// A store as this program writes it, with a few values changed.
QByteArray storeWith(const std::function<void(RegKey &)> &change)
{
    RegFile reg;
    RegKey &key = reg.key(kMainKeyPath);
    const ClockSettings s;
    const WindowPos pos;
    for (const SettingField &f : mainKeyFields()) {
        if (f.kind == ValueKind::Text)
            key.set(RegValue::text(f.valueName(), f.clockText.of(s)));
        else
            key.set(RegValue::dword(f.valueName(), f.kind == ValueKind::Pos ? pos.*f.pos : f.clockInt.of(s)));
    }
    RegKey &apps = reg.key(kAppKeyPath);
    for (const QString &name : SettingsStore::appListValueNames())
        apps.set(RegValue::text(name, kNone));
    change(key);
    change(apps);
    return reg.serialize();
}

// Another program changes the store: each NAME=VALUE in the key that holds it.
void changeThere(const QString &path, const QList<std::pair<QString, RegValue>> &values)
{
    RegFile reg = RegFile::parse(readFile(path));
    for (const auto &[keyPath, value] : values)
        reg.key(keyPath).set(value);
    writeFile(path, reg.serialize());
}

// Another program holds the store's lock while it lives.
class LockHolder
{
public:
    explicit LockHolder(const QString &store)
        : m_fd(::open(QFile::encodeName(store + u".lock"_qs).constData(), O_RDWR | O_CREAT, 0600))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~LockHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

} // namespace

class TestStoreSaver : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SharedState> m_state;
    std::unique_ptr<StoreSaver> m_saver;

    void start(const QByteArray &file)
    {
        writeFile(m_path, file);
        m_store = std::make_unique<SettingsStore>(m_path);
        m_state = std::make_unique<SharedState>();
        WindowPos pos;
        m_store->LoadSettings(m_state->settings, pos, m_state->apps);
        m_saver = std::make_unique<StoreSaver>(*m_store, *m_state);
    }

    // What the store holds, as a start of the clock would read it.
    std::pair<ClockSettings, AppList> storedNow() const
    {
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        SettingsStore(m_path).LoadSettings(s, pos, apps);
        return {s, apps};
    }
    ClockSettings stored() const { return storedNow().first; }
    AppList storedApps() const { return storedNow().second; }

private Q_SLOTS:
    void init()
    {
        qRegisterMetaType<StoreResult>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"morvane/ravix.reg"_qs);
    }
    void cleanup()
    {
        m_saver.reset();
        m_state.reset();
        m_store.reset();
    }

    // The outcome of a save comes through the event loop, and the live settings then take
    // what another program stored meanwhile, but keep what the clock changed again after
    // it asked for the save. A failed save changes nothing live.
    void liveSettingsTakeWhatWasStored_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("stored") << false;
        QTest::newRow("store busy") << true;
    }
    void liveSettingsTakeWhatWasStored()
    {
        QFETCH(bool, fails);
        start(storeWith([](RegKey &) {}));
        changeThere(m_path, {{kMainKeyPath, RegValue::dword(u"TimeType2"_qs, 0)},
                             {kMainKeyPath, RegValue::dword(u"FSZ"_qs, 20)},
                             {kMainKeyPath, RegValue::dword(u"MRL"_qs, 3)},
                             {kDesktopKeyPath, RegValue::dword(u"QuietHours"_qs, 1)}});
        m_state->settings.horizontalMotion =
            storedValue(HorizontalMotion::Leftward); // this clock's own change: written
        const QSignalSpy outcomes(m_saver.get(), &StoreSaver::settingsStored);
        std::optional<LockHolder> lock;
        if (fails) {
            lock.emplace(m_path);
            QVERIFY(lock->held());
        }
        m_saver->saveSettings({5, 6});
        QCOMPARE(outcomes.count(), 0);   // not on this thread
        m_state->settings.fontSize = 33; // changed again while the save runs
        QTRY_COMPARE(outcomes.count(), 1);

        const auto result = outcomes.at(0).at(0).value<StoreResult>();
        QCOMPARE(bool(result), !fails);
        QCOMPARE(outcomes.at(0).at(1).toBool(), !fails);
        QCOMPARE(m_state->settings.hourForm, fails ? 1 : 0);
        QCOMPARE(m_state->settings.quietHours, fails ? 0 : 1);
        QCOMPARE(m_state->settings.fontSize, 33);
        QCOMPARE(m_state->settings.horizontalMotion, 1);
        lock.reset();
        if (!fails)
            QCOMPARE(stored().horizontalMotion, 1);

        // The next save writes the newer change, and leaves the file's other values.
        QCOMPARE(m_saver->saveSettingsNow({5, 6}).ok, true);
        QCOMPARE(stored().fontSize, 33);
        QCOMPARE(stored().hourForm, 0);
        QCOMPARE(stored().horizontalMotion, 1);
    }

    void liveProgramListTakesWhatWasStored()
    {
        start(storeWith([](RegKey &key) {
            if (key.path() == kAppKeyPath)
                key.set(RegValue::text(u"APPATH1"_qs, u"/bin/a"_qs));
        }));
        changeThere(m_path, {{kAppKeyPath, RegValue::text(u"APPATH2"_qs, u"/bin/b"_qs)},
                             {kAppKeyPath, RegValue::text(u"APNAME2"_qs, u"B"_qs)}});
        m_state->apps[0].title = u"A"_qs;
        const QSignalSpy outcomes(m_saver.get(), &StoreSaver::appListStored);
        m_saver->saveAppList();
        m_state->apps[1].title = u"mine"_qs; // changed again while the save runs
        QTRY_COMPARE(outcomes.count(), 1);
        QVERIFY(outcomes.at(0).at(0).value<StoreResult>());
        QCOMPARE(outcomes.at(0).at(1).toBool(), true);
        QCOMPARE(m_state->apps[0], (AppEntry{u"/bin/a"_qs, u"A"_qs}));
        QCOMPARE(m_state->apps[1], (AppEntry{u"/bin/b"_qs, u"mine"_qs}));
        QCOMPARE(storedApps()[1], (AppEntry{u"/bin/b"_qs, u"B"_qs}));
    }

    // Asked while a save runs, saves wait for it and become one, which takes the live
    // settings as they are when it starts and the last place asked for. Asking to save now
    // waits for them all and hands their outcomes over first.
    void savesAskedMeanwhileFollowAsOne()
    {
        start(storeWith([](RegKey &) {}));
        std::optional<LockHolder> lock(m_path);
        QVERIFY(lock->held());
        QList<int> outcomes; // the font size in the file after each save whose outcome came
        connect(m_saver.get(), &StoreSaver::settingsStored, this, [this, &outcomes, &lock] {
            outcomes << stored().fontSize;
            lock.reset(); // the first save met the lock; the next ones find it free
        });
        m_state->settings.fontSize = 21;
        m_saver->saveSettings({1, 1});
        m_state->settings.fontSize = 22;
        m_saver->saveSettings({2, 2});
        m_state->settings.fontSize = 23;
        m_saver->saveSettings({3, 3});
        QVERIFY(m_saver->busy());
        QTRY_COMPARE(outcomes.size(), 2);
        m_state->settings.fontSize = 24;
        QVERIFY(m_saver->saveSettingsNow({4, 4}));
        QVERIFY(!m_saver->busy());
        QCOMPARE(outcomes, (QList<int>{15, 23, 24}));
        WindowPos pos;
        ClockSettings s;
        AppList apps;
        SettingsStore(m_path).LoadSettings(s, pos, apps);
        QCOMPARE(pos, (WindowPos{4, 4}));

        // Asked and then finished: the outcome is handed over before finish() returns.
        m_state->settings.fontSize = 25;
        m_saver->saveSettings({5, 5});
        m_saver->finish();
        QCOMPARE(outcomes.last(), 25);
    }

    // A store refused at start is told in one box; any other failure every time.
    void refusalIsToldOnce()
    {
        start(storeWith([](RegKey &) {}));
        const StoreResult ok;
        const StoreResult failed{false, u"'MRL' の設定に失敗しました"_qs, "/x", u"why"_qs};
        StoreResult refused = failed;
        refused.refused = true;
        QVERIFY(!m_saver->shouldTell(ok));
        QVERIFY(m_saver->shouldTell(failed));
        QVERIFY(m_saver->shouldTell(failed));
        QVERIFY(m_saver->shouldTell(refused));
        QVERIFY(!m_saver->shouldTell(refused));
        QVERIFY(m_saver->shouldTell(failed));
    }
};

QTEST_GUILESS_MAIN(TestStoreSaver)
#include "tst_storesaver.moc"
