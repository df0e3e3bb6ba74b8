#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ravix {

namespace {

const QString kWriteFailed = QStringLiteral("'%1' の設定に失敗しました");
const QString kStoreInUse =
    QStringLiteral("設定ファイルは他のプログラムが使用中のため、'%1' の設定に失敗しました");

// How long a save waits for another program to let go of the store. A save runs on the
// clock's own thread, so the wait must stay short enough not to stall the face visibly.
constexpr std::chrono::milliseconds kLockPatience{200};

// Temporaries are named after the file they replace, this infix and six random letters,
// so that nothing else in the folder can be taken for one.
constexpr char kTemporaryInfix[] = ".tmp-";

// Whether a stored value (nullptr: missing) passes the reading rules of its kind: a number
// must be there as a REG_DWORD of at most 4 bytes; a text may be missing or empty, and is
// otherwise a REG_SZ or REG_EXPAND_SZ.
bool readable(const RegValue *v, bool text)
{
    if (text)
        return !v || v->data.isEmpty() || v->type == RegSz || v->type == RegExpandSz;
    return v && v->number().has_value();
}

// Reads the values of one key in order. The first value that is missing or of the wrong
// kind ends the reading: it and everything after it keep their defaults.
class KeyReader
{
public:
    explicit KeyReader(const RegKey *key) : m_key(key) {}

    bool readInt(const QString &name, qint32 &out)
    {
        const RegValue *v = m_key ? m_key->find(name) : nullptr;
        if (!readable(v, false))
            return stop();
        out = *v->number();
        return true;
    }

    bool readText(const QString &name, QString &out)
    {
        if (!m_key)
            return false;
        const RegValue *v = m_key->find(name);
        if (!readable(v, true))
            return stop();
        if (!v || v->data.isEmpty()) {
            out.clear(); // missing or empty texts read as empty, not as their default
            return true;
        }
        const qsizetype end = v->data.indexOf('\0');
        out = decodeUtf8(QByteArrayView(v->data).first(end < 0 ? v->data.size() : end));
        return true;
    }

private:
    bool stop()
    {
        m_key = nullptr;
        return false;
    }

    const RegKey *m_key;
};

// Whether writing `values` (a key's values in their reading order) over the stored key
// would replace a value that loading never read. Loading stops at the first value that
// breaks the reading rules; that value and all after it kept their defaults, so a save
// would put the defaults over whatever of them the key holds.
bool overwritesUnreadValues(const RegKey *stored, const QList<RegValue> &values)
{
    if (!stored)
        return false;
    const auto firstUnread = std::find_if(values.cbegin(), values.cend(), [&](const RegValue &v) {
        return !readable(stored->find(v.name), v.type != RegDword);
    });
    return std::any_of(firstUnread, values.cend(), [&](const RegValue &v) {
        const RegValue *old = stored->find(v.name);
        return old && *old != v;
    });
}

// The user's home folder: $HOME, or when that is unset or empty, the user's entry in the
// password database. Empty when neither names one.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? QFile::decodeName(found->pw_dir) : QString();
}

// $XDG_CONFIG_HOME/morvane/ravix.reg. An unset, empty or relative XDG_CONFIG_HOME counts as
// not given, and the folder is .config in the home folder. Empty without a home folder.
QString defaultStorePath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(u'/')) {
        const QString home = homeFolder();
        if (home.isEmpty())
            return {};
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/morvane/ravix.reg"));
}

// The file that a save replaces: the store itself or, when the store is a symbolic link,
// the file at the end of its links, so that the link stays a link and the file it leads
// to gets the new settings (and may be created). Empty when the links go round in a loop.
QString finalTarget(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    for (int link = 0; link < 40; ++link) {
        struct stat info
        {
        };
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return QFile::decodeName(current);
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return {};
        target.truncate(n);
        if (!target.startsWith('/'))
            target.prepend(current.left(current.lastIndexOf('/') + 1)); // relative to the link's folder
        current = target;
    }
    return {};
}

// The permission bits of a file that replaces the store: those of the old file, unless
// they allow more than reading and writing by its owner; then, and for a new file, 0600.
mode_t replacementMode(const QFile *old)
{
    constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
    struct stat info
    {
    };
    if (!old || ::fstat(old->handle(), &info) != 0)
        return kPrivate;
    const mode_t bits = info.st_mode & 07777;
    return (bits & ~kPrivate) != 0 ? kPrivate : bits;
}

bool writeAll(int fd, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Writes the file under a temporary name beside it (`write` fills the temporary), flushes
// it to the disk and renames it over the old one, so that a crash or a full disk leaves
// either the old or the new file.
bool replaceAtomically(const QString &path, mode_t mode, const std::function<bool(int fd)> &write)
{
    QByteArray tmp = QFile::encodeName(path) + kTemporaryInfix + "XXXXXX";
    const int fd = ::mkstemp(tmp.data()); // created with mode 0600
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0 && write(fd) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// An exclusive lock against another clock process saving at the same moment; released
// by the kernel if the process dies. A lock that another program keeps longer than
// kLockPatience is given up on: the store is then busy, and nothing is written.
class SaveLock
{
public:
    explicit SaveLock(const QString &storePath)
    {
        m_fd = ::open(QFile::encodeName(storePath + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (std::chrono::steady_clock::now() >= deadline) {
                m_busy = true;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~SaveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    bool locked() const { return m_locked; }
    // Another program holds the lock.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_locked = false;
    bool m_busy = false;
};

// Keeps a copy of a file that a rewrite would lose something of (lines that could not be
// read, comments, values that loading never read), so that a hand-edited file is never
// silently lost: ravix.reg.bak, or when that exists ravix.reg.bak.1, .bak.2 ...
bool keepBackup(const QString &path, QFile &original)
{
    QString backup = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".bak.%1").arg(n);
    return original.seek(0) && replaceAtomically(backup, S_IRUSR | S_IWUSR, [&](int fd) {
               QByteArray buffer(1 << 16, Qt::Uninitialized);
               qint64 n = 0;
               while ((n = original.read(buffer.data(), buffer.size())) > 0) {
                   if (!writeAll(fd, QByteArrayView(buffer.constData(), n)))
                       return false;
               }
               return n == 0;
           });
}

// Removes what saves killed half-way left behind. Only called under the save lock, so no
// live save owns one.
void sweepTemporaries(const QString &path)
{
    const QFileInfo store(path);
    QDir dir = store.absoluteDir();
    const QString prefix = store.fileName() + QLatin1String(kTemporaryInfix);
    for (const QString &name :
         dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QStringView tail = QStringView(name).sliced(prefix.size());
        if (std::all_of(tail.begin(), tail.end(),
                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            dir.remove(name);
    }
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultStorePath()) {}

SettingsStore::SettingsStore(QString filePath) : m_path(std::move(filePath)) {}

QStringList SettingsStore::appListValueNames()
{
    QStringList names;
    for (int n = 1; n <= kAppSlotCount; ++n)
        names << QStringLiteral("APPATH%1").arg(n) << QStringLiteral("APNAME%1").arg(n);
    return names;
}

void SettingsStore::LoadSettings(ClockSettings &settings, WindowPos &pos, AppList &apps) const
{
    settings = ClockSettings{};
    pos = WindowPos{};
    apps = AppList{};

    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // Only the values read below are kept: a store shared with other tools may hold
    // many more, which a save keeps but the load does not need.
    QSet<QString> mainNames;
    for (const SettingField &f : mainKeyFields())
        mainNames.insert(f.valueName());
    const QStringList appNames = appListValueNames();
    const QSet<QString> appNameSet(appNames.cbegin(), appNames.cend());
    const RegFile reg = RegFile::read(file, [&](const QString &keyPath, const QString &name) {
        return keyPath == kMainKeyPath ? mainNames.contains(name)
                                       : keyPath == kAppKeyPath && appNameSet.contains(name);
    });

    KeyReader main(reg.findKey(kMainKeyPath));
    for (const SettingField &f : mainKeyFields()) {
        const bool read = f.kind == ValueKind::Text  ? main.readText(f.valueName(), settings.*f.clockText)
                          : f.kind == ValueKind::Pos ? main.readInt(f.valueName(), pos.*f.pos)
                                                     : main.readInt(f.valueName(), settings.*f.clockInt);
        if (!read)
            break;
    }

    KeyReader appKey(reg.findKey(kAppKeyPath));
    for (int i = 0; i < appNames.size(); ++i) {
        AppEntry &entry = apps[size_t(i / 2)];
        if (!appKey.readText(appNames[i], i % 2 == 0 ? entry.path : entry.title))
            break;
    }
}

StoreResult SettingsStore::SaveSettings(const ClockSettings &settings, qint32 left, qint32 top)
{
    const WindowPos pos{left, top};
    QList<RegValue> values;
    for (const SettingField &f : mainKeyFields()) {
        switch (f.kind) {
        case ValueKind::Text:
            values << RegValue::text(f.valueName(), settings.*f.clockText);
            break;
        case ValueKind::Pos:
            values << RegValue::dword(f.valueName(), pos.*f.pos);
            break;
        case ValueKind::Int:
        case ValueKind::Colour:
        case ValueKind::Number:
            values << RegValue::dword(f.valueName(), settings.*f.clockInt);
            break;
        }
    }
    return writeKey(kMainKeyPath, values, true);
}

StoreResult SettingsStore::SaveAppList(const AppList &apps)
{
    QList<RegValue> values;
    const QStringList names = appListValueNames();
    for (int i = 0; i < names.size(); ++i) {
        const AppEntry &entry = apps[size_t(i / 2)];
        values << RegValue::text(names[i], i % 2 == 0 ? entry.path : entry.title);
    }
    return writeKey(kAppKeyPath, values, false);
}

StoreResult SettingsStore::writeKey(const QString &keyPath, const QList<RegValue> &values,
                                    bool reportOpenFailure)
{
    // An atomic save writes all values or none, so the first value not written is the first.
    const StoreResult failed{false, kWriteFailed.arg(values.first().name)};
    const StoreResult openFailed = reportOpenFailure ? failed : StoreResult{false, {}};

    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return openFailed;
    // The lock, the temporaries and the backups live beside the file that is replaced.
    const QString target = finalTarget(m_path);
    if (target.isEmpty())
        return openFailed;
    const SaveLock lock(target);
    if (lock.busy())
        return {false, kStoreInUse.arg(values.first().name)}; // told even where an unopenable store is not
    if (!lock.locked())
        return openFailed;
    sweepTemporaries(target);

    QFile existing(target);
    const bool replacing = existing.exists();
    if (replacing && !existing.open(QIODevice::ReadOnly))
        return openFailed; // never replace a file that could not be read
    RegFile reg = replacing ? RegFile::read(existing) : RegFile();
    if (existing.error() != QFileDevice::NoError)
        return openFailed;
    const bool rewriteLoses = reg.unreadableLines > 0 || reg.commentLines > 0 ||
                              overwritesUnreadValues(reg.findKey(keyPath), values);
    if (rewriteLoses && !keepBackup(target, existing))
        return failed;

    // The known values in their stored order, then whatever else the key held.
    reg.key(keyPath).putFirst(values);

    const mode_t mode = replacementMode(replacing ? &existing : nullptr);
    if (!replaceAtomically(target, mode, [&](int fd) {
            return reg.serialize([fd](QByteArrayView piece) { return writeAll(fd, piece); });
        }))
        return failed;
    return {};
}

} // namespace ravix
