#include "files.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravix;
using namespace ravix::test;

namespace {

// A main key holding every value from MRL up to, but not including, `stopBefore`, with
// non-default values so that what was read can be told from the defaults.
QByteArray mainKeyUpTo(const QString &stopBefore, const QByteArray &extraLine = {})
{
    QByteArray out = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\morvane\\ravix]\n";
    for (const SettingField &f : mainKeyFields()) {
        if (f.valueName() == stopBefore)
            break;
        if (f.kind == ValueKind::Text)
            out += QByteArray("\"") + f.name + "\"=\"t-" + f.name + "\"\n";
        else
            out += QByteArray("\"") + f.name + "\"=dword:00000002\n";
    }
    return out + extraLine;
}

// A complete main key as this program writes it, with `extra` values of other names after it.
QByteArray storeOf(const ClockSettings &s, WindowPos pos, int extra = 0)
{
    RegFile reg;
    RegKey &key = reg.key(kMainKeyPath);
    for (const SettingField &f : mainKeyFields()) {
        if (f.kind == ValueKind::Text)
            key.set(RegValue::text(f.valueName(), s.*f.clockText));
        else
            key.set(RegValue::dword(f.valueName(), f.kind == ValueKind::Pos ? pos.*f.pos : s.*f.clockInt));
    }
    for (int n = 0; n < extra; ++n)
        key.set(RegValue::text(QStringLiteral("Other%1").arg(n), QStringLiteral("value %1").arg(n)));
    return reg.serialize();
}

// A store with the user's own values.
QByteArray userStore(int extra = 0)
{
    ClockSettings s;
    s.horizontalMotion = 1;
    s.fontSize = 40;
    s.textColour = 0x00ff00;
    s.hourlySoundPath = QStringLiteral("/home/u/chime.wav");
    s.pinBottomLeft = 1;
    return storeOf(s, {700, 700}, extra);
}

QList<RegValue> mainKeyValues(const QByteArray &file)
{
    const RegFile reg = RegFile::parse(file);
    const RegKey *key = reg.findKey(kMainKeyPath);
    return key ? key->values() : QList<RegValue>();
}

// Sets an environment variable (nullopt: unsets it) until the end of the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::optional<QByteArray> &value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedEnv() { set(m_old); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_old;
};

QString passwordDatabaseHome()
{
    const passwd *entry = ::getpwuid(::getuid());
    return entry ? QFile::decodeName(entry->pw_dir) : QString();
}

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

    void load(ClockSettings &s, WindowPos &pos, AppList &apps)
    {
        SettingsStore(m_path).LoadSettings(s, pos, apps);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("cfg/morvane/ravix.reg"));
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The store lies in $XDG_CONFIG_HOME when that is an absolute path, else in ~/.config;
    // without HOME the home folder is the user's entry in the password database.
    void defaultPath_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("xdgConfigHome");
        QTest::addColumn<std::optional<QByteArray>>("home");
        QTest::addColumn<QString>("expected"); // "HOME" and "DB" stand for the home folders

        const std::optional<QByteArray> unset;
        const QByteArray home = "/tmp/some home";
        QTest::newRow("absolute XDG_CONFIG_HOME")
            << std::optional<QByteArray>("/tmp/cfg") << std::optional(home) << QStringLiteral("/tmp/cfg");
        QTest::newRow("XDG_CONFIG_HOME with a slash at the end")
            << std::optional<QByteArray>("/tmp/cfg/") << std::optional(home) << QStringLiteral("/tmp/cfg");
        QTest::newRow("relative XDG_CONFIG_HOME")
            << std::optional<QByteArray>("cfg") << std::optional(home) << QStringLiteral("HOME/.config");
        QTest::newRow("dot XDG_CONFIG_HOME")
            << std::optional<QByteArray>("./cfg") << std::optional(home) << QStringLiteral("HOME/.config");
        QTest::newRow("empty XDG_CONFIG_HOME")
            << std::optional<QByteArray>("") << std::optional(home) << QStringLiteral("HOME/.config");
        QTest::newRow("no XDG_CONFIG_HOME") << unset << std::optional(home) << QStringLiteral("HOME/.config");
        QTest::newRow("no HOME") << unset << unset << QStringLiteral("DB/.config");
        QTest::newRow("empty HOME") << unset << std::optional<QByteArray>("") << QStringLiteral("DB/.config");
        QTest::newRow("no HOME, absolute XDG_CONFIG_HOME")
            << std::optional<QByteArray>("/tmp/cfg") << unset << QStringLiteral("/tmp/cfg");
    }
    void defaultPath()
    {
        QFETCH(std::optional<QByteArray>, xdgConfigHome);
        QFETCH(std::optional<QByteArray>, home);
        QFETCH(QString, expected);
        const QString databaseHome = passwordDatabaseHome();
        QVERIFY(!databaseHome.isEmpty());
        QVERIFY(databaseHome != QLatin1String("/"));
        expected.replace(QLatin1String("HOME"), QStringLiteral("/tmp/some home"));
        expected.replace(QLatin1String("DB"), databaseHome);

        const ScopedEnv configEnv("XDG_CONFIG_HOME", xdgConfigHome);
        const ScopedEnv homeEnv("HOME", home);
        QCOMPARE(SettingsStore().filePath(), expected + QStringLiteral("/morvane/ravix.reg"));
    }

    // Without any home folder there is no store: nothing loads, and a save fails rather
    // than writing somewhere else.
    void noStorePath()
    {
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        SettingsStore store{QString()};
        ClockSettings s;
        s.horizontalMotion = 3;
        WindowPos pos;
        AppList apps;
        store.LoadSettings(s, pos, apps);
        QCOMPARE(s, ClockSettings{});
        const StoreResult saved = store.SaveSettings(s, 0, 0);
        QVERIFY(QDir::setCurrent(cwd));
        QVERIFY(!saved);
        QCOMPARE(saved.message, QStringLiteral("'MRL' の設定に失敗しました"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void firstRunGivesDefaults()
    {
        ClockSettings s;
        s.horizontalMotion = 9;
        WindowPos pos{1, 2};
        AppList apps;
        apps[0].path = QStringLiteral("x");
        load(s, pos, apps);
        QCOMPARE(s, ClockSettings{});
        QCOMPARE(pos, (WindowPos{360, 150}));
        QCOMPARE(apps, AppList{});
    }

    // The first value that is missing or of the wrong kind stops the reading of its key.
    void stopRule_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("firstDefault"); // empty: everything was read

        QTest::newRow("CLBack missing") << mainKeyUpTo(QStringLiteral("CLBack")) << QStringLiteral("CLBack");
        QTest::newRow("FSZ as text") << mainKeyUpTo(QStringLiteral("FSZ"),
                                                    "\"FSZ\"=\"15\"\n\"Wx\"=dword:00000001\n")
                                     << QStringLiteral("FSZ");
        QTest::newRow("dword too long")
            << mainKeyUpTo(QStringLiteral("MSP"), "\"MSP\"=hex(4):01,00,00,00,00\n") << QStringLiteral("MSP");
        QTest::newRow("unreadable line")
            << mainKeyUpTo(QStringLiteral("ARMTIME"), "\"ARMTIME\"=dword:zz\n") << QStringLiteral("ARMTIME");
        QTest::newRow("text of dword type")
            << mainKeyUpTo(QStringLiteral("Ah"), "\"Ah\"=dword:00000001\n") << QStringLiteral("Ah");
        QTest::newRow("complete") << mainKeyUpTo(QString()) << QString();
    }
    void stopRule()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, firstDefault);
        writeFile(m_path, file);
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        load(s, pos, apps);

        const ClockSettings defaults;
        const WindowPos defaultPos;
        bool reading = true;
        for (const SettingField &f : mainKeyFields()) {
            if (f.valueName() == firstDefault)
                reading = false;
            const QString name = f.valueName();
            switch (f.kind) {
            case ValueKind::Text:
                QCOMPARE(s.*f.clockText, reading ? QStringLiteral("t-") + name : defaults.*f.clockText);
                break;
            case ValueKind::Pos:
                QCOMPARE(pos.*f.pos, reading ? 2 : defaultPos.*f.pos);
                break;
            default:
                QCOMPARE(s.*f.clockInt, reading ? 2 : defaults.*f.clockInt);
            }
        }
    }

    void missingOrEmptyTextsReadAsEmpty()
    {
        // Ah is missing: it becomes empty (not "0") and the reading goes on with Am.
        QByteArray file = mainKeyUpTo(QString());
        file.replace("\"Ah\"=\"t-Ah\"\n", "");
        file.replace("\"Am\"=\"t-Am\"", "\"Am\"=hex(1):");
        writeFile(m_path, file);
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        load(s, pos, apps);
        QCOMPARE(s.setTimeHour, QString());
        QCOMPARE(s.setTimeMinute, QString());
        QCOMPARE(s.setTimeSecond, QStringLiteral("t-Asec"));
        QCOMPARE(s.pinBottomLeft, 2);
        s.rebuildSetTimeText();
        QCOMPARE(s.setTimeText, QStringLiteral("::t-Asec"));
    }

    void expandTextIsReadUnexpandedUpToItsZero()
    {
        writeFile(m_path, mainKeyUpTo(QStringLiteral("Ah"), "\"Ah\"=hex(2):24,48,4f,4d,45,00,78\n"));
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        load(s, pos, apps);
        QCOMPARE(s.setTimeHour, QStringLiteral("$HOME"));
        QCOMPARE(s.setTimeMinute, QString()); // a missing text reads as empty and the reading goes on
        QCOMPARE(s.taskbarEntry, ClockSettings{}.taskbarEntry); // the first missing number ends it
    }

    void saveAndLoadRoundTrip()
    {
        ClockSettings s;
        s.horizontalMotion = 3;
        s.fontSize = 40;
        s.backgroundColour = 0x123456;
        s.setTimeHour = QStringLiteral("9");
        s.hourlySoundPath = QStringLiteral("/home/u/音 \"x\"\\y.wav");
        s.slotSoundPath25 = QStringLiteral("C:\\a;b $(c).wav");
        s.elapsedSetHours = -1;
        s.rebuildSetTimeText();
        SettingsStore store(m_path);
        QVERIFY(store.SaveSettings(s, -20, 3000));

        ClockSettings loaded;
        WindowPos pos;
        AppList apps;
        load(loaded, pos, apps);
        loaded.rebuildSetTimeText();
        QCOMPARE(loaded, s);
        QCOMPARE(pos, (WindowPos{-20, 3000}));

        // The file is private to the user and lists the values in the stored order.
        QFileInfo info(m_path);
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        const QByteArray text = readFile(m_path);
        QVERIFY(text.startsWith("REGEDIT4\n"));
        QVERIFY(text.indexOf("\"MRL\"=dword:00000003") < text.indexOf("\"Wx\"=dword:ffffffec"));
        QVERIFY(text.indexOf("\"Wx\"") < text.indexOf("\"fixvxy4\"=dword:00000000"));
    }

    void appListRoundTripAndEmptyPath()
    {
        AppList apps;
        apps[2] = {QString(), QStringLiteral("三番")}; // an empty path is a registered program
        apps[9] = {QStringLiteral("/opt/my app/run --x"), kNone};
        SettingsStore store(m_path);
        QVERIFY(store.SaveAppList(apps));

        ClockSettings s;
        WindowPos pos;
        AppList loaded;
        load(s, pos, loaded);
        QCOMPARE(loaded, apps);
        QVERIFY(!loaded[2].isEmptySlot());
        QVERIFY(readFile(m_path).contains("\"APPATH3\"=\"\"\n\"APNAME3\"=\"三番\"\n"));
    }

    void appListStopsAtFirstBrokenValue()
    {
        writeFile(m_path, "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n"
                          "\"APPATH1\"=\"/bin/a\"\n\"APNAME1\"=\"A\"\n\"APPATH2\"=dword:00000001\n"
                          "\"APNAME2\"=\"B\"\n");
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        load(s, pos, apps);
        QCOMPARE(apps[0], (AppEntry{QStringLiteral("/bin/a"), QStringLiteral("A")}));
        QCOMPARE(apps[1], AppEntry{});
    }

    void saveKeepsOtherKeysAndUnknownValues()
    {
        writeFile(
            m_path,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n\"APPATH1\"=\"/bin/true\"\n"
            "\n[HKEY_CURRENT_USER\\Software\\morvane\\ravix]\n\"Extra\"=hex:01\n\"MRL\"=dword:00000001\n"
            "\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"y\"\n");
        SettingsStore store(m_path);
        QVERIFY(store.SaveSettings(ClockSettings{}, 1, 2));
        QVERIFY(store.SaveAppList(AppList{}));

        const RegFile reg = RegFile::parse(readFile(m_path));
        QCOMPARE(reg.keys.size(), 3);
        const RegKey *main = reg.findKey(kMainKeyPath);
        QCOMPARE(main->values().size(), 102);
        QCOMPARE(main->values().first().name, QStringLiteral("MRL"));
        QCOMPARE(main->values().last(), (RegValue{QStringLiteral("Extra"), RegBinary, "\x01"}));
        QCOMPARE(reg.findKey(kAppKeyPath)->values().size(), 20);
        QCOMPARE(
            *reg.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"))->find(QStringLiteral("x")),
            RegValue::text(QStringLiteral("x"), QStringLiteral("y")));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".bak"))); // nothing was lost, so no backup
    }

    void handEditedFileIsBackedUpBeforeItsFirstRewrite()
    {
        const QByteArray original = mainKeyUpTo(QString(), "; my note\n\"Broken\"=dword:?\n");
        writeFile(m_path, original);
        SettingsStore store(m_path);
        QVERIFY(store.SaveSettings(ClockSettings{}, 0, 0));
        QCOMPARE(readFile(m_path + QStringLiteral(".bak")), original);
        QCOMPARE(RegFile::parse(readFile(m_path)).unreadableLines, 0);
        // A later save over the now clean file makes no further copy.
        QVERIFY(store.SaveSettings(ClockSettings{}, 0, 0));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".bak.1")));
        // A second broken edit gets a backup of its own; the first one stays.
        writeFile(m_path, "junk\n");
        QVERIFY(store.SaveSettings(ClockSettings{}, 0, 0));
        QCOMPARE(readFile(m_path + QStringLiteral(".bak.1")), QByteArray("junk\n"));
        QCOMPARE(readFile(m_path + QStringLiteral(".bak")), original);
    }

    // A save over a file from which loading stopped early keeps the original beside it
    // when the save would put defaults over values the file held; a file that merely ends
    // early (written by an older version, or without the key) loses nothing and gets none.
    void earlyStopIsBackedUpBeforeTheSave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("appList"); // save the app list rather than the settings
        QTest::addColumn<bool>("backup");

        const QByteArray user = userStore();
        const auto edited = [&user](const char *from, const char *to) {
            QByteArray file = user;
            return file.replace(from, to);
        };
        QTest::newRow("MRL as text") << edited("\"MRL\"=dword:00000001", "\"MRL\"=\"0\"") << false << true;
        QTest::newRow("DWORD of 5 bytes")
            << edited("\"MSP\"=dword:000001f4", "\"MSP\"=hex(4):f4,01,00,00,00") << false << true;
        QTest::newRow("value missing in the middle")
            << edited("\"CLBack\"=dword:00000000\n", "") << false << true;
        QTest::newRow("unreadable line")
            << edited("\"FSZ\"=dword:00000028", "\"FSZ\"=dword:4O") << false << true;
        QTest::newRow("app list title as a number")
            << QByteArray(
                   "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n\"APPATH1\"=\"/bin/a\"\n"
                   "\"APNAME1\"=dword:00000001\n\"APPATH2\"=\"/bin/b\"\n")
            << true << true;

        QTest::newRow("older store that ends early")
            << user.left(user.indexOf("\"CLBack\"")) << false << false;
        QByteArray defaults = storeOf(ClockSettings{}, WindowPos{});
        QTest::newRow("value missing, the rest as the save writes it")
            << defaults.replace("\"CLBack\"=dword:00000000\n", "") << false << false;
        QTest::newRow("no main key") << QByteArray(
                                            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"y\"\n")
                                     << false << false;
        QTest::newRow("complete store") << user << false << false;
    }
    void earlyStopIsBackedUpBeforeTheSave()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, appList);
        QFETCH(bool, backup);
        writeFile(m_path, file);

        // What the clock does: load at start, save at close.
        SettingsStore store(m_path);
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        store.LoadSettings(s, pos, apps);
        QVERIFY(appList ? store.SaveAppList(apps) : store.SaveSettings(s, pos.left, pos.top));

        const QString bak = m_path + QStringLiteral(".bak");
        QCOMPARE(QFileInfo::exists(bak), backup);
        if (backup)
            QCOMPARE(readFile(bak), file);
        // The save wrote the whole key, so a second one loses nothing and keeps no copy.
        QVERIFY(appList ? store.SaveAppList(apps) : store.SaveSettings(s, pos.left, pos.top));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".bak.1")));
    }

    // Reading and writing a store take work in proportion to its number of values: every
    // value is found through a hash of names, never by comparing it with all the others.
    void workGrowsLinearlyWithTheValues()
    {
        const auto comparisons = [this](int extra) {
            writeFile(m_path, userStore(extra));
            const quint64 before = RegKey::nameComparisons();
            SettingsStore store(m_path);
            ClockSettings s;
            WindowPos pos;
            AppList apps;
            store.LoadSettings(s, pos, apps);
            [[maybe_unused]] const StoreResult saved = store.SaveSettings(s, pos.left, pos.top);
            return double(RegKey::nameComparisons() - before);
        };
        const double small = comparisons(10000);
        const double large = comparisons(40000);
        qInfo("name comparisons: %.0f for 10k values, %.0f for 40k", small, large);
        // Four times the values: about four times the work, a little more or less as the
        // hash table's fill differs between the two sizes and with its random seed (seen up
        // to 4.8); a comparison with every earlier value would give sixteen times.
        QVERIFY2(large / small < 8, qPrintable(QStringLiteral("ratio %1").arg(large / small)));
        QVERIFY(large / 40000 < 10); // a few per value

        // And all the values the clock does not know survive the save, in their order.
        QCOMPARE(mainKeyValues(readFile(m_path)), mainKeyValues(userStore(40000)));
    }

    // A store that is a symbolic link is saved through the link: the file at the end of
    // the links gets the settings, and its lock, temporaries and backups lie beside it.
    void symlinkedStoreIsSavedThroughTheLink_data()
    {
        QTest::addColumn<QStringList>("links"); // from the store on; each names the next
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("relative link") << QStringList{QStringLiteral("../../real/settings.reg")} << true;
        QTest::newRow("absolute link") << QStringList{QStringLiteral("REAL/settings.reg")} << true;
        QTest::newRow("two links") << QStringList{QStringLiteral("../../real/middle.reg"),
                                                  QStringLiteral("settings.reg")}
                                   << true;
        QTest::newRow("link to a file not yet there")
            << QStringList{QStringLiteral("../../real/settings.reg")} << false;
    }
    void symlinkedStoreIsSavedThroughTheLink()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, targetExists);
        const QString real = m_dir.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QString from = m_path;
        for (QString link : links) {
            link.replace(QLatin1String("REAL"), real);
            QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(from).constData()), 0);
            from = QDir::cleanPath(QFileInfo(from).absoluteDir().absoluteFilePath(link));
        }
        const QString target = real + QStringLiteral("/settings.reg");
        QCOMPARE(from, target);
        if (targetExists)
            writeFile(target, "REGEDIT4\n; kept as a backup beside the file\n");
        writeFile(real + QStringLiteral("/settings.reg.tmp-Ab3xY9"), "left by a killed save");

        ClockSettings s;
        s.fontSize = 33;
        QVERIFY(SettingsStore(m_path).SaveSettings(s, 1, 2));

        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(QFileInfo(m_path).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
        ClockSettings loaded;
        WindowPos pos;
        AppList apps;
        SettingsStore(m_path).LoadSettings(loaded, pos, apps);
        QCOMPARE(loaded.fontSize, 33);
        QCOMPARE(pos, (WindowPos{1, 2}));
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::System),
                 QStringList{QStringLiteral("ravix.reg")});
        QStringList besideTarget = {QStringLiteral("settings.reg"), QStringLiteral("settings.reg.lock")};
        if (targetExists)
            besideTarget << QStringLiteral("settings.reg.bak");
        if (links.size() > 1)
            besideTarget << QStringLiteral("middle.reg");
        besideTarget.sort();
        QCOMPARE(QDir(real).entryList(QDir::Files | QDir::System, QDir::Name), besideTarget);
    }

    void symlinkLoopFailsTheSave()
    {
        const QString dir = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::link(QStringLiteral("other.reg"), m_path));
        QVERIFY(QFile::link(QStringLiteral("ravix.reg"), dir + QStringLiteral("/other.reg")));
        const StoreResult saved = SettingsStore(m_path).SaveSettings(ClockSettings{}, 0, 0);
        QVERIFY(!saved);
        QCOMPARE(saved.message, QStringLiteral("'MRL' の設定に失敗しました"));
        QVERIFY(QFileInfo(m_path).isSymLink());
    }

    // A replaced store keeps its permission bits unless they are wider than 0600.
    void saveKeepsPermissionBits_data()
    {
        QTest::addColumn<int>("before"); // -1: no store yet
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<int>("after");
        QTest::newRow("new store") << -1 << false << 0600;
        QTest::newRow("0600") << 0600 << false << 0600;
        QTest::newRow("0400") << 0400 << false << 0400;
        QTest::newRow("0644") << 0644 << false << 0600;
        QTest::newRow("0640") << 0640 << false << 0600;
        QTest::newRow("0700") << 0700 << false << 0600;
        QTest::newRow("0604") << 0604 << false << 0600;
        QTest::newRow("0644 through a link") << 0644 << true << 0600;
        QTest::newRow("0400 through a link") << 0400 << true << 0400;
    }
    void saveKeepsPermissionBits()
    {
        QFETCH(int, before);
        QFETCH(bool, throughLink);
        QFETCH(int, after);
        const QString file = throughLink ? m_dir.filePath(QStringLiteral("real.reg")) : m_path;
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        if (throughLink)
            QVERIFY(QFile::link(file, m_path));
        if (before >= 0) {
            writeFile(file, storeOf(ClockSettings{}, WindowPos{}));
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
        }
        ClockSettings s;
        s.horizontalMotion = 2;
        QVERIFY(SettingsStore(m_path).SaveSettings(s, 0, 0));
        QCOMPARE(modeOf(file), mode_t(after));
        QVERIFY(readFile(file).contains("\"MRL\"=dword:00000002"));
    }

    void failedSaveKeepsTheOldFileWhole()
    {
        SettingsStore store(m_path);
        QVERIFY(store.SaveSettings(ClockSettings{}, 5, 6));
        const QByteArray before = readFile(m_path);

        ClockSettings changed;
        changed.horizontalMotion = 1;
        StoreResult settingsResult;
        StoreResult appsResult;
        {
            const FullDisk full(64);
            QVERIFY(full.holds());
            settingsResult = store.SaveSettings(changed, 7, 8);
            appsResult = store.SaveAppList(AppList{});
        }

        QVERIFY(!settingsResult);
        QCOMPARE(settingsResult.message, QStringLiteral("'MRL' の設定に失敗しました"));
        QVERIFY(!appsResult);
        QCOMPARE(appsResult.message, QStringLiteral("'APPATH1' の設定に失敗しました"));
        QCOMPARE(readFile(m_path), before);
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("ravix.reg"),
                              QStringLiteral("ravix.reg.lock")})); // no temporary left
    }

    // Another program holding the store's lock: both saves give up, name the cause, and
    // leave the user's file as it was; once the lock is free the save goes through.
    void storeLockedByAnotherProgram()
    {
        writeFile(m_path, userStore(3));
        const QByteArray before = readFile(m_path);
        const int holder =
            ::open(QFile::encodeName(m_path + u".lock"_qs).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);

        SettingsStore store(m_path);
        ClockSettings changed;
        changed.horizontalMotion = 2;
        const StoreResult settingsResult = store.SaveSettings(changed, 7, 8);
        const StoreResult appsResult = store.SaveAppList(AppList{});
        ::close(holder);

        QVERIFY(!settingsResult);
        QCOMPARE(settingsResult.message,
                 u"設定ファイルは他のプログラムが使用中のため、'MRL' の設定に失敗しました"_qs);
        QVERIFY(!appsResult);
        QCOMPARE(appsResult.message,
                 u"設定ファイルは他のプログラムが使用中のため、'APPATH1' の設定に失敗しました"_qs);
        QCOMPARE(readFile(m_path), before);

        QVERIFY(store.SaveSettings(changed, 7, 8));
        ClockSettings loaded;
        WindowPos pos;
        AppList apps;
        store.LoadSettings(loaded, pos, apps);
        QCOMPARE(loaded.horizontalMotion, 2);
    }

    // Only the store's own temporaries are swept; a user's files beside it stay.
    void saveSweepsOnlyItsOwnTemporaries()
    {
        const QString dir = QFileInfo(m_path).absolutePath();
        const QStringList mine = {QStringLiteral("ravix.reg.backup"), QStringLiteral("ravix.reg.old123"),
                                  QStringLiteral("ravix.reg.tmp-mine")};
        for (const QString &name : mine)
            writeFile(dir + u'/' + name, "keep");
        writeFile(dir + QStringLiteral("/ravix.reg.tmp-Ab3xY9"), "left by a killed save");
        QVERIFY(SettingsStore(m_path).SaveSettings(ClockSettings{}, 0, 0));
        QStringList expected =
            mine + QStringList{QStringLiteral("ravix.reg"), QStringLiteral("ravix.reg.lock")};
        expected.sort();
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
    }

    void storeThatCannotBeOpened()
    {
        // The folder of the store is a plain file, so nothing can be created there.
        writeFile(m_dir.filePath(QStringLiteral("cfg/morvane")), "not a folder");
        SettingsStore store(m_path);
        const StoreResult settingsResult = store.SaveSettings(ClockSettings{}, 0, 0);
        QVERIFY(!settingsResult);
        QCOMPARE(settingsResult.message, QStringLiteral("'MRL' の設定に失敗しました"));
        const StoreResult appsResult = store.SaveAppList(AppList{});
        QVERIFY(!appsResult);
        QVERIFY(appsResult.message.isEmpty()); // the app list reports nothing when it cannot open
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
