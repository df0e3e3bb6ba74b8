#include "files.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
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
            key.set(RegValue::text(f.valueName(), f.clockText.of(s)));
        else
            key.set(RegValue::dword(f.valueName(), f.kind == ValueKind::Pos ? pos.*f.pos : f.clockInt.of(s)));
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

// Whether loading would take this value of the key as what it stands for: a number as a
// DWORD of at most 4 bytes, a text as a string. Values of other names always count.
bool readsAsItsKind(const QString &keyPath, const RegValue &v)
{
    bool text = keyPath == kAppKeyPath;
    if (keyPath == kMainKeyPath || keyPath == kDesktopKeyPath) {
        const auto fields = keyPath == kMainKeyPath ? mainKeyFields() : desktopKeyFields();
        const auto f = std::find_if(fields.begin(), fields.end(),
                                    [&](const SettingField &field) { return field.valueName() == v.name; });
        if (f == fields.end())
            return true;
        text = f->kind == ValueKind::Text;
    } else if (keyPath != kAppKeyPath) {
        return true;
    }
    return text ? v.type == RegSz || v.type == RegExpandSz : v.number().has_value();
}

// The store at the start of the merge tests: the user's settings and one program.
QByteArray sharedStore()
{
    RegFile reg = RegFile::parse(userStore());
    RegKey &apps = reg.key(kAppKeyPath);
    const QStringList names = SettingsStore::appListValueNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString value = i == 0 ? QStringLiteral("/bin/a") : i == 1 ? QStringLiteral("A") : kNone;
        apps.set(RegValue::text(names[i], value));
    }
    return reg.serialize();
}

const SettingField *fieldNamed(const QString &name)
{
    for (const SettingField &f : settingFields())
        if (f.valueName() == name)
            return &f;
    return nullptr;
}

bool inDesktopKey(const QString &name)
{
    const auto fields = desktopKeyFields();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const SettingField &f) { return f.valueName() == name; });
}

QString keyOf(const QString &name)
{
    if (name.startsWith(QLatin1String("APPATH")) || name.startsWith(QLatin1String("APNAME")))
        return kAppKeyPath;
    return inDesktopKey(name) ? kDesktopKeyPath : kMainKeyPath;
}

// The desktop key with every value at `value` but the one named `bad`, which `badLine`
// replaces (no line: the value is missing).
QByteArray desktopKeyWith(qint32 value, const QString &bad = {}, const QByteArray &badLine = {})
{
    QByteArray out = "\n[" + kDesktopKeyPath.toUtf8() + "]\n";
    for (const SettingField &f : desktopKeyFields()) {
        if (f.valueName() == bad)
            out += badLine;
        else
            out += QByteArray("\"") + f.name +
                   "\"=dword:" + QByteArray::number(value, 16).rightJustified(8, '0') + "\n";
    }
    return out;
}

// A value as this program writes it: a number as a DWORD, a text as a string.
RegValue valueOf(const QString &name, const QString &value)
{
    const SettingField *f = fieldNamed(name);
    if (f && f->kind != ValueKind::Text)
        return RegValue::dword(name, value.toInt());
    return RegValue::text(name, value);
}

// Another program's edits of the store: "NAME=VALUE" sets a value, "-NAME" takes it out,
// "NAME?" puts a value of the wrong kind in its place (a text for a number, a number for a
// text), and "gone" deletes the file.
void editThere(const QString &path, const QStringList &edits)
{
    RegFile reg = RegFile::parse(readFile(path));
    for (const QString &edit : edits) {
        if (edit == u"gone") {
            QVERIFY(QFile::remove(path));
            return;
        }
        if (edit.startsWith(u'-') || edit.endsWith(u'?')) {
            const QString name = edit.startsWith(u'-') ? edit.mid(1) : edit.chopped(1);
            RegKey &key = reg.key(keyOf(name));
            RegKey rebuilt(key.path());
            for (const RegValue &v : key.values()) {
                if (v.name != name)
                    rebuilt.set(v);
                else if (edit.endsWith(u'?'))
                    rebuilt.set(v.type == RegDword ? RegValue::text(name, QStringLiteral("forty"))
                                                   : RegValue::dword(name, 40));
            }
            key = rebuilt;
            continue;
        }
        const qsizetype eq = edit.indexOf(u'=');
        const QString name = edit.left(eq);
        reg.key(keyOf(name)).set(valueOf(name, edit.mid(eq + 1)));
    }
    writeFile(path, reg.serialize());
}

// The clock's own change of one of its values, NAME=VALUE.
void changeHere(const QString &edit, ClockSettings &s, AppList &apps)
{
    const qsizetype eq = edit.indexOf(u'=');
    const QString name = edit.left(eq);
    const QString value = edit.mid(eq + 1);
    if (keyOf(name) == kAppKeyPath) {
        AppEntry &entry = apps[size_t(name.mid(6).toInt() - 1)];
        (name.startsWith(QLatin1String("APPATH")) ? entry.path : entry.title) = value;
        return;
    }
    const SettingField *f = fieldNamed(name);
    QVERIFY2(f && f->kind != ValueKind::Pos, qPrintable(name));
    if (f->kind == ValueKind::Text)
        f->clockText.of(s) = value;
    else
        f->clockInt.of(s) = value.toInt();
}

// What the clock holds for NAME, as text.
QString heldHere(const QString &name, const ClockSettings &s, const WindowPos &pos, const AppList &apps)
{
    if (keyOf(name) == kAppKeyPath) {
        const AppEntry &entry = apps[size_t(name.mid(6).toInt() - 1)];
        return name.startsWith(QLatin1String("APPATH")) ? entry.path : entry.title;
    }
    const SettingField *f = fieldNamed(name);
    if (!f)
        return QStringLiteral("no such value");
    if (f->kind == ValueKind::Text)
        return f->clockText.of(s);
    return QString::number(f->kind == ValueKind::Pos ? pos.*f->pos : f->clockInt.of(s));
}

// The kinds of things that are not a regular file, made at `path`.
void makeOddFile(const QString &kind, const QString &path, const QString &aside)
{
    const QByteArray at = QFile::encodeName(path);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(at.constData(), 0600), 0);
    } else if (kind == u"link to a fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(aside).constData(), 0600), 0);
        QVERIFY(QFile::link(aside, path));
    } else if (kind == u"link to /dev/null") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (kind == u"socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(at.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, at.constData(), size_t(at.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFAIL(qPrintable(u"no such kind: "_qs + kind));
    }
}

// The type of what is at the path, not following a link; and where a link leads.
QString whatIsAt(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    return QString::number(info.st_mode & S_IFMT, 8);
}

// Everything in a folder, hidden names included.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// The names in a folder as bytes, whatever their encoding.
QList<QByteArray> rawEntriesOf(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a folder and everything in it, whatever the encoding of the names.
void removeTree(const QByteArray &path)
{
    ::nftw(
        path.constData(), [](const char *name, const struct stat *, int, FTW *) { return ::remove(name); },
        16, FTW_DEPTH | FTW_PHYS);
}

void writeRaw(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, data.constData(), size_t(data.size())), ssize_t(data.size()));
    ::close(fd);
}

QByteArray readRaw(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fd);
    return out;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

// Long enough for a loaded machine; a store that blocks in open() blocks for ever.
constexpr std::chrono::seconds kPatience{10};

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

// What a load hands back: the settings, the window's place and the program list.
struct Loaded
{
    ClockSettings settings;
    WindowPos pos;
    AppList apps;
};

Loaded loadFrom(SettingsStore &store)
{
    Loaded loaded;
    store.LoadSettings(loaded.settings, loaded.pos, loaded.apps);
    return loaded;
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

    // The file behind the store's path: the path itself, or a file that the path is a
    // symbolic link to. The folder is there; the file is not yet. Empty when that failed.
    QString storeFile(bool throughLink)
    {
        const QString file = throughLink ? m_dir.filePath(QStringLiteral("real.reg")) : m_path;
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || (throughLink && !QFile::link(file, m_path)))
            return {};
        return file;
    }

    // Another program takes the store's save lock and keeps it until the descriptor closes;
    // -1 when it could not.
    int holdTheLock() const
    {
        const int holder =
            ::open(QFile::encodeName(m_path + u".lock"_qs).constData(), O_RDWR | O_CREAT, 0600);
        if (holder >= 0 && ::flock(holder, LOCK_EX) != 0) {
            ::close(holder);
            return -1;
        }
        return holder;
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
                QCOMPARE(f.clockText.of(s), reading ? QStringLiteral("t-") + name : f.clockText.of(defaults));
                break;
            case ValueKind::Pos:
                QCOMPARE(pos.*f.pos, reading ? 2 : defaultPos.*f.pos);
                break;
            default:
                QCOMPARE(f.clockInt.of(s), reading ? 2 : f.clockInt.of(defaults));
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
        hourlySlot(s, 25).soundPath = QStringLiteral("C:\\a;b $(c).wav");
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

    // The desktop values live in a key of their own beside the main key, which keeps its 101
    // values; each is stored as a DWORD in the table's order and read back as it was.
    void desktopValuesRoundTrip()
    {
        ClockSettings s;
        s.fontSize = 40;
        s.opacityPercent = 35;
        s.clearBackground = 1;
        s.outline = 1;
        s.outlineColour = 0x00ff80;
        s.fadeUnderPointer = 1;
        s.clickThrough = 1;
        s.quietHours = 1;
        s.quietFromHour = 22;
        s.quietFromMinute = 15;
        s.quietToHour = 6;
        s.quietToMinute = 45;
        s.quietWhileFullScreen = 1;
        QVERIFY(SettingsStore(m_path).SaveSettings(s, 5, 6));

        ClockSettings loaded;
        WindowPos pos;
        AppList apps;
        load(loaded, pos, apps);
        QCOMPARE(loaded, s);

        const RegFile reg = RegFile::parse(readFile(m_path));
        QCOMPARE(reg.keys.size(), 2);
        QCOMPARE(reg.keys[0].path(), kMainKeyPath);
        QCOMPARE(mainKeyValues(readFile(m_path)), mainKeyValues(storeOf(s, {5, 6})));
        const RegKey *desktop = reg.findKey(kDesktopKeyPath);
        QVERIFY(desktop);
        QList<RegValue> expected;
        for (const SettingField &f : desktopKeyFields())
            expected << RegValue::dword(f.valueName(), f.clockInt.of(s));
        QCOMPARE(desktop->values(), expected);
        QVERIFY(readFile(m_path).contains("[HKEY_CURRENT_USER\\Software\\morvane\\ravix\\Desktop]\n"
                                          "\"Opacity\"=dword:00000023\n"));
    }

    // A clock that never changed a desktop value writes the store as clocks before the key
    // did: a store without the key is saved byte for byte as it was, a new one holds the
    // main key alone. Once a desktop value changes, the key follows the others, and the
    // main key stays as it was.
    void storeWithoutTheDesktopKeyIsSavedAsBefore_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no store yet
        QTest::newRow("no store yet") << QByteArray();
        QTest::newRow("an older clock's store") << sharedStore();
        RegFile other = RegFile::parse(sharedStore());
        other.key(kMainKeyPath).set(RegValue::text(u"Other0"_qs, u"value 0"_qs));
        other.key(u"HKEY_CURRENT_USER\\Software\\Other"_qs).set(RegValue::text(u"x"_qs, u"y"_qs));
        QTest::newRow("with values and keys it does not know") << other.serialize();
    }
    void storeWithoutTheDesktopKeyIsSavedAsBefore()
    {
        QFETCH(QByteArray, file);
        if (!file.isEmpty())
            writeFile(m_path, file);
        SettingsStore store(m_path);
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        store.LoadSettings(s, pos, apps);
        QVERIFY(store.SaveSettings(s, pos.left, pos.top, &s));
        QVERIFY(store.SaveAppList(apps, &apps));
        const QByteArray asBefore = file.isEmpty() ? storeOf(ClockSettings{}, WindowPos{}) : file;
        if (file.isEmpty()) // the first save of the program list adds its key
            QVERIFY(readFile(m_path).startsWith(asBefore));
        else
            QCOMPARE(readFile(m_path), asBefore);
        QVERIFY(!readFile(m_path).contains("Desktop"));
        QVERIFY(!QFileInfo::exists(m_path + u".bak"_qs));

        s.quietHours = 1;
        QVERIFY(store.SaveSettings(s, pos.left, pos.top));
        const RegFile after = RegFile::parse(readFile(m_path));
        QCOMPARE(mainKeyValues(readFile(m_path)), mainKeyValues(file.isEmpty() ? asBefore : file));
        QCOMPARE(after.findKey(kDesktopKeyPath)->find(u"QuietHours"_qs)->number(), 1);
        // Back to its default, the key stays: it is the user's now.
        s.quietHours = 0;
        QVERIFY(store.SaveSettings(s, pos.left, pos.top));
        QCOMPARE(RegFile::parse(readFile(m_path)).findKey(kDesktopKeyPath)->values().size(),
                 qsizetype(desktopKeyFields().size()));
    }

    // A bad desktop value stops nothing else: it keeps its default and every other value of
    // the key is read, and a main key that ends early does not end it.
    void badDesktopValueKeepsItsDefaultAlone_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<bool>("mainBroken");
        const QByteArray kinds[] = {QByteArray(), "=\"42\"\n", "=hex(4):2a,00,00,00,00\n", "=dword:zz\n"};
        const char *kindNames[] = {"missing", "as text", "five bytes", "unreadable line"};
        int n = 0;
        for (const SettingField &f : desktopKeyFields()) {
            const int kind = n++ % 4;
            const QByteArray line =
                kinds[kind].isEmpty() ? QByteArray() : '"' + QByteArray(f.name) + '"' + kinds[kind];
            QTest::addRow("%s %s", f.name, kindNames[kind]) << f.valueName() << line << false;
        }
        QTest::newRow("main key ends at its first value") << QString() << QByteArray() << true;
    }
    void badDesktopValueKeepsItsDefaultAlone()
    {
        QFETCH(QString, bad);
        QFETCH(QByteArray, badLine);
        QFETCH(bool, mainBroken);
        QByteArray file = userStore();
        if (mainBroken)
            file.replace("\"MRL\"=dword:00000001", "\"MRL\"=\"1\"");
        writeFile(m_path, file + desktopKeyWith(42, bad, badLine));
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        load(s, pos, apps);
        const ClockSettings defaults;
        QCOMPARE(s.fontSize, mainBroken ? defaults.fontSize : 40);
        for (const SettingField &f : desktopKeyFields())
            QCOMPARE(f.clockInt.of(s), f.valueName() == bad ? f.clockInt.of(defaults) : 42);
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
        // The merge keeps what the file holds after the missing value: nothing is lost.
        QTest::newRow("value missing in the middle")
            << edited("\"CLBack\"=dword:00000000\n", "") << false << false;
        QTest::newRow("unreadable line")
            << edited("\"FSZ\"=dword:00000028", "\"FSZ\"=dword:4O") << false << true;
        QTest::newRow("app list title as a number")
            << QByteArray(
                   "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n\"APPATH1\"=\"/bin/a\"\n"
                   "\"APNAME1\"=dword:00000001\n\"APPATH2\"=\"/bin/b\"\n")
            << true << true;

        const QByteArray desktop = user + desktopKeyWith(1);
        QTest::newRow("desktop value as text")
            << QByteArray(desktop).replace("\"Outline\"=dword:00000001", "\"Outline\"=\"1\"") << false
            << true;
        QTest::newRow("desktop value missing")
            << QByteArray(desktop).replace("\"Outline\"=dword:00000001\n", "") << false << false;
        QTest::newRow("complete desktop key") << desktop << false << false;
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
        auto [s, pos, apps] = loadFrom(store);
        QVERIFY(appList ? store.SaveAppList(apps, &apps) : store.SaveSettings(s, pos.left, pos.top, &s));

        const QString bak = m_path + QStringLiteral(".bak");
        QCOMPARE(QFileInfo::exists(bak), backup);
        if (backup)
            QCOMPARE(readFile(bak), file);
        // Every value the file held in a form that loading reads is still there as it was.
        const RegFile before = RegFile::parse(file);
        const RegFile after = RegFile::parse(readFile(m_path));
        for (const RegKey &key : before.keys) {
            const RegKey *afterKey = after.findKey(key.path());
            for (const RegValue &v : key.values()) {
                // The place written is where this clock stood, the one it loaded or its default.
                if (!readsAsItsKind(key.path(), v) || v.name == u"Wx" || v.name == u"Wy")
                    continue;
                const RegValue *kept = afterKey ? afterKey->find(v.name) : nullptr;
                QVERIFY2(kept && *kept == v, qPrintable(v.name));
            }
        }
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
            auto [s, pos, apps] = loadFrom(store);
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

    // A replaced store keeps its permission bits unless they are wider than 0600 (one
    // without write permission is never replaced: readOnlyStoreIsNotReplaced).
    void saveKeepsPermissionBits_data()
    {
        QTest::addColumn<int>("before"); // -1: no store yet
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<int>("after");
        QTest::newRow("new store") << -1 << false << 0600;
        QTest::newRow("0600") << 0600 << false << 0600;
        QTest::newRow("0644") << 0644 << false << 0600;
        QTest::newRow("0640") << 0640 << false << 0600;
        QTest::newRow("0700") << 0700 << false << 0600;
        QTest::newRow("0604") << 0604 << false << 0600;
        QTest::newRow("0644 through a link") << 0644 << true << 0600;
    }
    void saveKeepsPermissionBits()
    {
        QFETCH(int, before);
        QFETCH(bool, throughLink);
        QFETCH(int, after);
        const QString file = storeFile(throughLink);
        QVERIFY(!file.isEmpty());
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
        const int holder = holdTheLock();
        QVERIFY(holder >= 0);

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
        // The app list tells it as every other failed save does.
        const StoreResult appsResult = store.SaveAppList(AppList{});
        QVERIFY(!appsResult);
        QCOMPARE(appsResult.message, QStringLiteral("'APPATH1' の設定に失敗しました"));
    }

    // Every save is a merge: a value that this clock has not changed since it last read or
    // wrote the file takes what the file holds now; a value it changed is written; where
    // the file holds nothing readable for a value, the clock's own mends it; the place is
    // always the clock's own. The save hands back what the file now holds.
    void saveMergesWithTheFile_data()
    {
        QTest::addColumn<QStringList>("there");    // another program's edits after the load
        QTest::addColumn<QStringList>("here");     // the clock's own changes
        QTest::addColumn<QStringList>("expected"); // in the file and in what the save hands back

        QTest::newRow("changed there only") << QStringList{u"TimeType2=0"_qs} << QStringList{}
                                            << QStringList{u"TimeType2=0"_qs, u"FSZ=40"_qs};
        QTest::newRow("changed here only")
            << QStringList{} << QStringList{u"FSZ=30"_qs} << QStringList{u"FSZ=30"_qs, u"TimeType2=1"_qs};
        QTest::newRow("changed on both sides: this clock's")
            << QStringList{u"FSZ=20"_qs} << QStringList{u"FSZ=30"_qs} << QStringList{u"FSZ=30"_qs};
        QTest::newRow("each side its own value")
            << QStringList{u"TimeType2=0"_qs} << QStringList{u"FSZ=30"_qs}
            << QStringList{u"FSZ=30"_qs, u"TimeType2=0"_qs, u"MRL=1"_qs};
        QTest::newRow("a text changed there")
            << QStringList{u"UseWav=/other/bell.wav"_qs} << QStringList{u"MRL=2"_qs}
            << QStringList{u"UseWav=/other/bell.wav"_qs, u"MRL=2"_qs};
        QTest::newRow("an hourly slot, each side its own value")
            << QStringList{u"HourWave3=/other/three.wav"_qs} << QStringList{u"HourUse3=1"_qs}
            << QStringList{u"HourWave3=/other/three.wav"_qs, u"HourUse3=1"_qs};
        QTest::newRow("two hourly slots, one changed on each side")
            << QStringList{u"HourUse4=1"_qs, u"HourWave4=/other/four.wav"_qs}
            << QStringList{u"HourWave5=/mine/five.wav"_qs}
            << QStringList{u"HourUse4=1"_qs, u"HourWave4=/other/four.wav"_qs, u"HourWave5=/mine/five.wav"_qs,
                           u"HourUse5=0"_qs};
        QTest::newRow("missing in the file: the clock's mends it")
            << QStringList{u"-FSZ"_qs} << QStringList{} << QStringList{u"FSZ=40"_qs, u"MRL=1"_qs};
        QTest::newRow("unreadable in the file: the clock's mends it")
            << QStringList{u"FSZ?"_qs, u"UseWav?"_qs} << QStringList{}
            << QStringList{u"FSZ=40"_qs, u"UseWav=/home/u/chime.wav"_qs};
        QTest::newRow("an unreadable value early on: later ones still count")
            << QStringList{u"MRL?"_qs, u"TimeType2=0"_qs} << QStringList{}
            << QStringList{u"MRL=1"_qs, u"TimeType2=0"_qs};
        QTest::newRow("file gone: the clock's values")
            << QStringList{u"gone"_qs} << QStringList{u"FSZ=30"_qs}
            << QStringList{u"MRL=1"_qs, u"FSZ=30"_qs, u"TimeType2=1"_qs, u"APPATH1=/bin/a"_qs};
        QTest::newRow("the place is this clock's own")
            << QStringList{u"Wx=5"_qs, u"Wy=6"_qs} << QStringList{} << QStringList{u"Wx=11"_qs, u"Wy=22"_qs};
        QTest::newRow("a desktop value changed there, one here")
            << QStringList{u"Opacity=40"_qs} << QStringList{u"QuietHours=1"_qs}
            << QStringList{u"Opacity=40"_qs, u"QuietHours=1"_qs, u"FSZ=40"_qs};
        QTest::newRow("a desktop value changed on both sides: this clock's")
            << QStringList{u"QuietToHour=5"_qs} << QStringList{u"QuietToHour=8"_qs}
            << QStringList{u"QuietToHour=8"_qs};
        QTest::newRow("a desktop value changed here, a main value there")
            << QStringList{u"TimeType2=0"_qs} << QStringList{u"ClickThrough=1"_qs}
            << QStringList{u"TimeType2=0"_qs, u"ClickThrough=1"_qs};
        QTest::newRow("a desktop value unreadable there: the clock's mends it")
            << QStringList{u"OutlineColour=255"_qs, u"QuietFromHour=5"_qs, u"QuietFromHour?"_qs}
            << QStringList{} << QStringList{u"OutlineColour=255"_qs, u"QuietFromHour=23"_qs};
        QTest::newRow("program list changed there")
            << QStringList{u"APPATH2=/bin/b"_qs, u"APNAME2=B"_qs} << QStringList{}
            << QStringList{u"APPATH1=/bin/a"_qs, u"APPATH2=/bin/b"_qs, u"APNAME2=B"_qs};
        QTest::newRow("program list, each side its own value")
            << QStringList{u"APNAME1=Theirs"_qs} << QStringList{u"APPATH1=/bin/c"_qs}
            << QStringList{u"APPATH1=/bin/c"_qs, u"APNAME1=Theirs"_qs};
        QTest::newRow("program list changed on both sides")
            << QStringList{u"APNAME1=Theirs"_qs} << QStringList{u"APNAME1=Mine"_qs}
            << QStringList{u"APNAME1=Mine"_qs};
        QTest::newRow("program list value missing in the file")
            << QStringList{u"-APNAME1"_qs} << QStringList{} << QStringList{u"APNAME1=A"_qs};
    }
    void saveMergesWithTheFile()
    {
        QFETCH(QStringList, there);
        QFETCH(QStringList, here);
        QFETCH(QStringList, expected);
        writeFile(m_path, sharedStore());
        SettingsStore store(m_path);
        auto [s, pos, apps] = loadFrom(store);
        QCOMPARE(s.fontSize, 40);

        editThere(m_path, there);
        for (const QString &edit : here)
            changeHere(edit, s, apps);
        ClockSettings storedSettings;
        AppList storedApps;
        QVERIFY(store.SaveSettings(s, 11, 22, &storedSettings));
        QVERIFY(store.SaveAppList(apps, &storedApps));

        ClockSettings loaded;
        WindowPos loadedPos;
        AppList loadedApps;
        SettingsStore(m_path).LoadSettings(loaded, loadedPos, loadedApps);
        // What the save handed back is what a clock starting now would load.
        QCOMPARE(storedSettings, loaded);
        QCOMPARE(storedApps, loadedApps);
        for (const QString &pair : expected) {
            const qsizetype eq = pair.indexOf(u'=');
            QCOMPARE(heldHere(pair.left(eq), loaded, loadedPos, loadedApps), pair.mid(eq + 1));
        }
    }

    // A value the clock took from the file counts as read: a later change there wins again.
    // A save that failed leaves the clock's changes to be written by the next one.
    void mergeFollowsWhatTheClockLastReadOrWrote()
    {
        writeFile(m_path, sharedStore());
        SettingsStore store(m_path);
        auto [s, pos, apps] = loadFrom(store);

        editThere(m_path, {u"TimeType2=0"_qs});
        QVERIFY(store.SaveSettings(s, 0, 0, &s));
        QCOMPARE(s.hourForm, 0);
        editThere(m_path, {u"TimeType2=1"_qs});
        QVERIFY(store.SaveSettings(s, 0, 0, &s));
        QCOMPARE(s.hourForm, 1);
        QCOMPARE(RegFile::parse(readFile(m_path)).findKey(kMainKeyPath)->find(u"TimeType2"_qs)->number(), 1);

        s.fontSize = 30;
        {
            const int holder = holdTheLock();
            QVERIFY(holder >= 0);
            QVERIFY(!store.SaveSettings(s, 0, 0));
            ::close(holder);
        }
        editThere(m_path, {u"FSZ=20"_qs});
        QVERIFY(store.SaveSettings(s, 0, 0, &s));
        QCOMPARE(s.fontSize, 30);
    }

    // Saves asked for from two threads at once: one at a time, each merged into the other.
    void savesFromTwoThreadsAtOnce()
    {
        writeFile(m_path, sharedStore());
        SettingsStore store(m_path);
        auto [s, pos, apps] = loadFrom(store);
        constexpr int kRounds = 40;
        int settingsFailed = 0;
        int appsFailed = 0;
        std::thread settingsSaver([&] {
            ClockSettings mine = s;
            for (int n = 1; n <= kRounds; ++n) {
                mine.fontSize = n;
                settingsFailed += store.SaveSettings(mine, n, n) ? 0 : 1;
            }
        });
        std::thread appsSaver([&] {
            AppList mine = apps;
            for (int n = 1; n <= kRounds; ++n) {
                mine[1].title = QString::number(n);
                appsFailed += store.SaveAppList(mine) ? 0 : 1;
            }
        });
        settingsSaver.join();
        appsSaver.join();
        QCOMPARE(settingsFailed, 0);
        QCOMPARE(appsFailed, 0);
        ClockSettings loaded;
        AppList loadedApps;
        SettingsStore(m_path).LoadSettings(loaded, pos, loadedApps);
        QCOMPARE(loaded.fontSize, kRounds);
        QCOMPARE(loadedApps[1].title, QString::number(kRounds));
        QCOMPARE(loadedApps[0].path, u"/bin/a"_qs);
    }

    // A store that is no regular file is never opened, replaced or renamed over: the load
    // gives the defaults and says once what it found; saves write nothing, anywhere. One
    // that appears while the clock runs fails the save that meets it, and stays.
    void storeThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what"); // as told
        QTest::newRow("named pipe") << u"fifo"_qs << u"名前付きパイプで、通常のファイルではありません"_qs;
        QTest::newRow("link to a named pipe")
            << u"link to a fifo"_qs << u"名前付きパイプで、通常のファイルではありません"_qs;
        QTest::newRow("link to /dev/null")
            << u"link to /dev/null"_qs << u"キャラクタデバイスで、通常のファイルではありません"_qs;
        QTest::newRow("socket") << u"socket"_qs << u"ソケットで、通常のファイルではありません"_qs;
        QTest::newRow("folder") << u"folder"_qs << u"フォルダで、通常のファイルではありません"_qs;
    }
    void storeThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        const QString folder = QFileInfo(m_path).absolutePath();
        const QString aside = m_dir.filePath(u"elsewhere/pipe"_qs);
        QVERIFY(QDir().mkpath(QFileInfo(aside).absolutePath()));
        const struct stat nullBefore = [] {
            struct stat info
            {
            };
            ::stat("/dev/null", &info);
            return info;
        }();

        for (const bool atStart : {true, false}) {
            QDir(folder).removeRecursively();
            QFile::remove(aside);
            SettingsStore store(m_path);
            ClockSettings s;
            WindowPos pos;
            AppList apps;
            if (!atStart) {
                // A store that was a file at start, replaced while the clock runs.
                writeFile(m_path, userStore());
                store.LoadSettings(s, pos, apps);
                QCOMPARE(s.fontSize, 40);
                QVERIFY(QFile::remove(m_path));
            }
            makeOddFile(kind, m_path, aside);
            if (QTest::currentTestFailed())
                return;
            const QString before = whatIsAt(m_path);
            const QStringList entries = entriesOf(folder);
            if (atStart) {
                s.fontSize = 99;
                QVERIFY2(finishesWithin(kPatience, [&] { store.LoadSettings(s, pos, apps); }),
                         "the load blocked");
                QCOMPARE(s, ClockSettings{});
                QCOMPARE(pos, WindowPos{});
                QCOMPARE(
                    store.refusal(),
                    m_path +
                        (kind.startsWith(u"link") ? u" -> "_qs + QFile::symLinkTarget(m_path) : QString()) +
                        u": "_qs + what + u"。既定の設定で起動し、設定はここに保存しません"_qs);
            }
            s.fontSize = 30;
            apps[0].path = u"/bin/x"_qs;
            StoreResult settingsResult;
            StoreResult appsResult;
            QVERIFY2(finishesWithin(kPatience,
                                    [&] {
                                        settingsResult = store.SaveSettings(s, 1, 2);
                                        appsResult = store.SaveAppList(apps);
                                    }),
                     "the save blocked");
            for (const StoreResult *result : {&settingsResult, &appsResult}) {
                QVERIFY(!*result);
                QCOMPARE(result->refused, atStart);
                QCOMPARE(result->reason, what);
            }
            QCOMPARE(settingsResult.message, u"'MRL' の設定に失敗しました"_qs);
            QCOMPARE(appsResult.message, u"'APPATH1' の設定に失敗しました"_qs);
            // Nothing was put there, nothing beside it, nothing where a link leads.
            QCOMPARE(whatIsAt(m_path), before);
            QCOMPARE(entriesOf(folder), entries);
        }
        struct stat nullAfter
        {
        };
        QCOMPARE(::stat("/dev/null", &nullAfter), 0);
        QVERIFY(S_ISCHR(nullAfter.st_mode));
        QCOMPARE(nullAfter.st_rdev, nullBefore.st_rdev);
        QVERIFY(!QFileInfo::exists(u"/dev/null.lock"_qs));
    }

    // A store without write permission is read, but never replaced: the save says so, the
    // file keeps its settings and its permission bits. Nor is anything created beside it.
    void readOnlyStoreIsNotReplaced_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("0444") << 0444 << false;
        QTest::newRow("0400") << 0400 << false;
        QTest::newRow("0400 through a link") << 0400 << true;
    }
    void readOnlyStoreIsNotReplaced()
    {
        QFETCH(int, mode);
        QFETCH(bool, throughLink);
        const QString file = storeFile(throughLink);
        QVERIFY(!file.isEmpty());
        writeFile(file, userStore());
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        const QStringList entries = entriesOf(QFileInfo(file).absolutePath());

        SettingsStore store(m_path);
        auto [s, pos, apps] = loadFrom(store);
        QCOMPARE(s.fontSize, 40);
        QVERIFY(store.refusal().isEmpty());
        s.fontSize = 30;
        const StoreResult settingsResult = store.SaveSettings(s, 1, 2);
        const StoreResult appsResult = store.SaveAppList(apps);
        for (const StoreResult *result : {&settingsResult, &appsResult}) {
            QVERIFY(!*result);
            QVERIFY(!result->refused);
            QCOMPARE(result->path, QFile::encodeName(file));
            QCOMPARE(result->reason, systemReason(EACCES));
        }
        QCOMPARE(settingsResult.message, u"設定ファイルは読み取り専用のため、'MRL' の設定に失敗しました"_qs);
        QCOMPARE(appsResult.message, u"設定ファイルは読み取り専用のため、'APPATH1' の設定に失敗しました"_qs);
        QCOMPARE(readFile(file), userStore());
        QCOMPARE(modeOf(file), mode_t(mode));
        QCOMPARE(entriesOf(QFileInfo(file).absolutePath()), entries);
    }

    // A failed save tells which file or folder failed and the system's reason for it, for
    // the settings and the program list alike; the old store stays as it was.
    void failedSaveTellsWhereAndWhy_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("where"); // relative to the temporary folder
        QTest::addColumn<QString>("why");
        QTest::newRow("disk full") << u"full"_qs << u"cfg/morvane/ravix.reg"_qs << systemReason(EFBIG);
        QTest::newRow("read-only folder")
            << u"read-only folder"_qs << u"cfg/morvane"_qs << systemReason(EACCES);
        QTest::newRow("the store a folder") << u"store folder"_qs << u"cfg/morvane/ravix.reg"_qs
                                            << u"フォルダで、通常のファイルではありません"_qs;
        QTest::newRow("morvane a file") << u"morvane file"_qs << u"cfg/morvane"_qs << systemReason(ENOTDIR);
        QTest::newRow("symbolic link loop")
            << u"loop"_qs << u"cfg/morvane/ravix.reg"_qs << systemReason(ELOOP);
        QTest::newRow("dangling link into a missing folder")
            << u"dangling"_qs << u"nowhere/sub"_qs << systemReason(ENOENT);
        QTest::newRow("the lock a folder") << u"lock folder"_qs << u"cfg/morvane/ravix.reg.lock"_qs
                                           << u"フォルダで、通常のファイルではありません"_qs;
    }
    void failedSaveTellsWhereAndWhy()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, where);
        QFETCH(QString, why);
        const QString folder = QFileInfo(m_path).absolutePath();
        SettingsStore store(m_path);
        writeFile(m_path, userStore());
        auto [s, pos, apps] = loadFrom(store);
        std::optional<FullDisk> full;
        std::optional<PermissionsObeyed> obeyed;
        if (setUp == u"full") {
            full.emplace(64);
            QVERIFY(full->holds());
        } else if (setUp == u"read-only folder") {
            obeyed.emplace();
            QVERIFY(obeyed->holds());
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        } else if (setUp == u"store folder") {
            QVERIFY(QFile::remove(m_path));
            QVERIFY(QDir().mkpath(m_path));
        } else if (setUp == u"morvane file") {
            QVERIFY(QDir(folder).removeRecursively());
            writeFile(folder, "not a folder");
        } else if (setUp == u"loop") {
            QVERIFY(QFile::remove(m_path));
            QVERIFY(QFile::link(QStringLiteral("other.reg"), m_path));
            QVERIFY(QFile::link(QStringLiteral("ravix.reg"), folder + QStringLiteral("/other.reg")));
        } else if (setUp == u"dangling") {
            QVERIFY(QFile::remove(m_path));
            QVERIFY(QFile::link(m_dir.filePath(u"nowhere/sub/ravix.reg"_qs), m_path));
        } else if (setUp == u"lock folder") {
            QVERIFY(QDir().mkpath(m_path + u".lock"_qs));
        }
        const QByteArray before = readFile(m_path);

        s.fontSize = 30;
        const StoreResult settingsResult = store.SaveSettings(s, 1, 2);
        const StoreResult appsResult = store.SaveAppList(apps);
        obeyed.reset();
        full.reset();
        ::chmod(QFile::encodeName(folder).constData(), 0700);

        const QByteArray path = QFile::encodeName(m_dir.filePath(where));
        for (const StoreResult *result : {&settingsResult, &appsResult}) {
            QVERIFY(!*result);
            QCOMPARE(result->path, path);
            QCOMPARE(result->reason, why);
            QCOMPARE(result->details(), QFile::decodeName(path) + u": "_qs + why);
            QCOMPARE(result->line(),
                     (result->message + u": "_qs).toLocal8Bit() + path + ": " + why.toLocal8Bit());
        }
        QCOMPARE(settingsResult.message, u"'MRL' の設定に失敗しました"_qs);
        QCOMPARE(appsResult.message, u"'APPATH1' の設定に失敗しました"_qs);
        QCOMPARE(readFile(m_path), before);
    }

    // A disk that is really full (a small file system of its own, mounted in a namespace of
    // a child process): the save fails with the system's "no space" and keeps the old store.
    void fullDiskIsToldWithItsReason()
    {
        const QByteArray disk = QFile::encodeName(m_dir.filePath(u"disk"_qs));
        QVERIFY(QDir().mkpath(QFile::decodeName(disk)));
        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(report[0]);
            const auto tell = [&](const QByteArray &line) {
                (void)::write(report[1], line.constData(), size_t(line.size()));
                ::_exit(0);
            };
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWNS | (uid != 0 ? CLONE_NEWUSER : 0)) != 0)
                tell("unshare: " + QByteArray(::strerror(errno)));
            if (uid != 0) {
                writeRaw("/proc/self/setgroups", "deny");
                writeRaw("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1");
                writeRaw("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k") != 0)
                tell("mount: " + QByteArray(::strerror(errno)));
            const QByteArray store = disk + "/ravix.reg";
            SettingsStore first(store);
            if (!first.SaveSettings(ClockSettings{}, 1, 2))
                tell("first save failed");
            const QByteArray before = readRaw(store);
            // Fill the disk to the last byte.
            const int filler = ::open((disk + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
            const QByteArray block(4096, 'x');
            while (::write(filler, block.constData(), size_t(block.size())) > 0) {
            }
            ::close(filler);
            ClockSettings s;
            s.hourlySoundPath = QString(u'x').repeated(8192);
            const StoreResult saved = SettingsStore(store).SaveSettings(s, 3, 4);
            tell((saved ? "saved" : "failed") + QByteArray("\n") + saved.path + '\n' + saved.reason.toUtf8() +
                 '\n' + (readRaw(store) == before ? "kept" : "changed"));
        }
        ::close(report[1]);
        QByteArray told;
        char buffer[512];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, n);
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(told, "failed\n" + disk + "/ravix.reg\n" + systemReason(ENOSPC).toUtf8() + "\nkept");
    }

    // The reason is in the user's language where the C library has it: strerror follows
    // LC_MESSAGES. The Japanese locale is built for the test, beside it.
    void reasonInTheUsersLanguage()
    {
        const QString locales = m_dir.filePath(u"locales"_qs);
        QVERIFY(QDir().mkpath(locales));
        QProcess localedef;
        localedef.start(u"localedef"_qs,
                        {u"-i"_qs, u"ja_JP"_qs, u"-f"_qs, u"UTF-8"_qs, locales + u"/ja_JP.UTF-8"_qs});
        QVERIFY2(localedef.waitForFinished(60000), "localedef (package locales) did not run");
        QCOMPARE(localedef.exitCode(), 0);
        const ScopedEnv path("LOCPATH", QFile::encodeName(locales));
        const QByteArray old = ::setlocale(LC_MESSAGES, nullptr);
        QVERIFY(::setlocale(LC_MESSAGES, "ja_JP.UTF-8"));

        writeFile(m_dir.filePath(QStringLiteral("cfg/morvane")), "not a folder");
        const StoreResult saved = SettingsStore(m_path).SaveSettings(ClockSettings{}, 0, 0);
        ::setlocale(LC_MESSAGES, old.constData());
        QVERIFY(!saved);
        QCOMPARE(saved.reason, u"ディレクトリではありません"_qs);
    }

    // A folder name in an older encoding (Shift-JIS, EUC-JP) in XDG_CONFIG_HOME or HOME:
    // the store is the file in that very folder, loaded and saved there.
    void pathThatIsNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("folder"); // below the temporary folder
        QTest::addColumn<QByteArray>("store");  // below `folder`
        QTest::newRow("Shift-JIS XDG_CONFIG_HOME")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("\x90\xdd\x92\xe8")
            << QByteArray("morvane/ravix.reg");
        QTest::newRow("EUC-JP HOME") << QByteArray("HOME") << QByteArray("\xa5\xdb\xa1\xbc\xa5\xe0")
                                     << QByteArray(".config/morvane/ravix.reg");
    }
    void pathThatIsNotUtf8()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, store);
        const QByteArray top = QFile::encodeName(m_dir.path());
        const QByteArray home = top + '/' + folder;
        const QByteArray file = home + '/' + store;
        QByteArray made = home;
        QCOMPARE(::mkdir(made.constData(), 0700), 0);
        for (const QByteArray &part : store.split('/').mid(0, store.count('/'))) {
            made += '/' + part;
            QCOMPARE(::mkdir(made.constData(), 0700), 0);
        }
        writeRaw(file, userStore());
        const ScopedEnv config("XDG_CONFIG_HOME", variable == "HOME" ? std::nullopt : std::optional(home));
        const ScopedEnv homeEnv("HOME", variable == "HOME" ? std::optional(home) : std::optional(top));

        SettingsStore settingsStore;
        QCOMPARE(settingsStore.fileName(), file);
        ClockSettings s;
        WindowPos pos;
        AppList apps;
        settingsStore.LoadSettings(s, pos, apps);
        QCOMPARE(s.fontSize, 40);
        QCOMPARE(pos, (WindowPos{700, 700}));
        s.fontSize = 30;
        QVERIFY(settingsStore.SaveSettings(s, 1, 2));
        QVERIFY(readRaw(file).contains("\"FSZ\"=dword:0000001e"));
        // Nothing was made anywhere else.
        QCOMPARE(rawEntriesOf(top), QList<QByteArray>{folder});
        removeTree(home); // which QDir, decoding its names, cannot
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
