#include "settingsstore.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace ravix {

namespace {

const QString kWriteFailed = QStringLiteral("'%1' の設定に失敗しました");
const QString kStoreInUse =
    QStringLiteral("設定ファイルは他のプログラムが使用中のため、'%1' の設定に失敗しました");
const QString kStoreReadOnly = QStringLiteral("設定ファイルは読み取り専用のため、'%1' の設定に失敗しました");
const QString kNotAFile = QStringLiteral("%1で、通常のファイルではありません");
const QString kWillNotSave = QStringLiteral("%1: %2。既定の設定で起動し、設定はここに保存しません");

// How long a save waits for another program to let go of the store. The close step
// saves on the clock's own thread, so the wait must stay short.
constexpr std::chrono::milliseconds kLockPatience{200};

// Temporaries are named after the file they replace, this infix and six random letters,
// so that nothing else in the folder can be taken for one.
constexpr char kTemporaryInfix[] = ".tmp-";

// Opened without waiting for a writer (a named pipe) and without becoming the terminal
// of the process (a terminal device); what it is, is checked on the open file.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// One save or load at a time in the process, whichever thread asks. Never destroyed, so
// that a save from an exit handler still finds it.
std::mutex &storeMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

// The system's words for an error number, in the language of the user's locale where the
// C library has them.
QString reasonOf(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

// What a file that is no regular file is, in the user's words.
QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return kNotAFile.arg(QStringLiteral("名前付きパイプ"));
    if (S_ISSOCK(mode))
        return kNotAFile.arg(QStringLiteral("ソケット"));
    if (S_ISCHR(mode))
        return kNotAFile.arg(QStringLiteral("キャラクタデバイス"));
    if (S_ISBLK(mode))
        return kNotAFile.arg(QStringLiteral("ブロックデバイス"));
    if (S_ISDIR(mode))
        return kNotAFile.arg(QStringLiteral("フォルダ"));
    return kNotAFile.arg(QStringLiteral("特殊なファイル"));
}

// A step of a save that failed: which file or folder, and why.
struct Failure
{
    QByteArray path;
    QString reason;
    int error = 0; // the error number, when the system gave one

    static Failure of(QByteArray path, int error) { return {std::move(path), reasonOf(error), error}; }
};

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Whether a stored value (nullptr: missing) passes the reading rules of its kind: a number
// must be there as a REG_DWORD of at most 4 bytes; a text may be missing or empty, and is
// otherwise a REG_SZ or REG_EXPAND_SZ.
bool readable(const RegValue *v, bool text)
{
    if (text)
        return !v || v->data.isEmpty() || v->type == RegSz || v->type == RegExpandSz;
    return v && v->number().has_value();
}

// The text of a readable text value: up to its first zero byte.
QString textOf(const RegValue &v)
{
    const qsizetype end = v.data.indexOf('\0');
    return decodeUtf8(QByteArrayView(v.data).first(end < 0 ? v.data.size() : end));
}

// How the reading of a key meets a value that is missing or of the wrong kind.
enum class BadValue
{
    // It ends the reading: it and everything after it keep their defaults (the main key
    // and the app-list key, as every clock has always read them).
    EndsTheKey,
    // It keeps its default, and the reading goes on (the keys added later).
    KeepsItsDefault,
};

// Reads the values of one key in order.
class KeyReader
{
public:
    KeyReader(const RegKey *key, BadValue bad) : m_key(key), m_bad(bad) {}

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
        // Missing or empty texts read as empty, not as their default.
        out = v ? textOf(*v) : QString();
        return true;
    }

    // A value ended the reading of the key, or there is no key.
    bool ended() const { return !m_key; }

private:
    bool stop()
    {
        if (m_bad == BadValue::EndsTheKey)
            m_key = nullptr;
        return false;
    }

    const RegKey *m_key;
    BadValue m_bad;
};

// The value that the file holds for `mine`'s name, in the form in which the clock would
// write what it read from it (a number as a DWORD, a text as REG_SZ); nothing when the file
// holds none that loading could read.
std::optional<RegValue> readAsClock(const RegKey *key, const RegValue &mine)
{
    const RegValue *v = key ? key->find(mine.name) : nullptr;
    if (!v)
        return std::nullopt;
    if (mine.type == RegDword) {
        const std::optional<qint32> n = v->number();
        return n ? std::optional(RegValue::dword(mine.name, *n)) : std::nullopt;
    }
    if (!readable(v, true))
        return std::nullopt;
    return RegValue::text(mine.name, textOf(*v));
}

// Whether writing `values` (a key's values in their reading order) over the stored key
// would replace a value that loading never read. Where loading stops at the first value
// that breaks the reading rules, a save that writes something else over that value or one
// after it loses what the key held there; where it reads on, a save loses what it writes
// over a value that broke the rules.
bool overwritesUnreadValues(const RegKey *stored, const QList<RegValue> &values, BadValue bad)
{
    if (!stored)
        return false;
    const auto unread = [&](const RegValue &v) {
        return !readable(stored->find(v.name), v.type != RegDword);
    };
    const auto overwritten = [&](const RegValue &v) {
        const RegValue *old = stored->find(v.name);
        return old && *old != v;
    };
    if (bad == BadValue::KeepsItsDefault)
        return std::any_of(values.cbegin(), values.cend(),
                           [&](const RegValue &v) { return unread(v) && overwritten(v); });
    const auto firstUnread = std::find_if(values.cbegin(), values.cend(), unread);
    return std::any_of(firstUnread, values.cend(), overwritten);
}

// The values of one key's table, in the clock's form and the stored order.
QList<RegValue> keyValues(std::span<const SettingField> fields, const ClockSettings &settings,
                          const WindowPos &pos)
{
    QList<RegValue> values;
    values.reserve(qsizetype(fields.size()));
    for (const SettingField &f : fields) {
        switch (f.kind) {
        case ValueKind::Text:
            values << RegValue::text(f.valueName(), f.clockText.of(settings));
            break;
        case ValueKind::Pos:
            values << RegValue::dword(f.valueName(), pos.*f.pos);
            break;
        case ValueKind::Int:
        case ValueKind::Colour:
        case ValueKind::Number:
            values << RegValue::dword(f.valueName(), f.clockInt.of(settings));
            break;
        }
    }
    return values;
}

// The settings from values in the clock's own form, in the order of keyValues().
void takeKeyValues(std::span<const SettingField> fields, const QList<RegValue> &values,
                   ClockSettings &settings)
{
    qsizetype i = 0;
    for (const SettingField &f : fields) {
        const RegValue &v = values[i++];
        if (f.kind == ValueKind::Text)
            f.clockText.of(settings) = textOf(v);
        else if (f.kind != ValueKind::Pos)
            f.clockInt.of(settings) = *v.number();
    }
}

// Reads one key's table into the settings and the position.
void readKey(KeyReader &reader, std::span<const SettingField> fields, ClockSettings &settings, WindowPos &pos)
{
    for (const SettingField &f : fields) {
        const bool read = f.kind == ValueKind::Text ? reader.readText(f.valueName(), f.clockText.of(settings))
                          : f.kind == ValueKind::Pos ? reader.readInt(f.valueName(), pos.*f.pos)
                                                     : reader.readInt(f.valueName(), f.clockInt.of(settings));
        if (!read && reader.ended())
            return;
    }
}

QList<RegValue> appListValues(const AppList &apps)
{
    QList<RegValue> values;
    const QStringList names = SettingsStore::appListValueNames();
    for (int i = 0; i < names.size(); ++i) {
        const AppEntry &entry = apps[size_t(i / 2)];
        values << RegValue::text(names[i], i % 2 == 0 ? entry.path : entry.title);
    }
    return values;
}

void takeAppListValues(const QList<RegValue> &values, AppList &apps)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        AppEntry &entry = apps[size_t(i / 2)];
        (i % 2 == 0 ? entry.path : entry.title) = textOf(values[i]);
    }
}

// The user's home folder: $HOME, or when that is unset or empty, the user's entry in the
// password database. Empty when neither names one.
QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return home;
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? QByteArray(found->pw_dir) : QByteArray();
}

// The path with repeated slashes, "." parts and a slash at the end taken out; ".." stays,
// as its meaning depends on links on the way.
QByteArray tidyPath(const QByteArray &path)
{
    QByteArray out = path.startsWith('/') ? QByteArrayLiteral("/") : QByteArray();
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (!out.isEmpty() && !out.endsWith('/'))
            out += '/';
        out += part;
    }
    return out;
}

// $XDG_CONFIG_HOME/morvane/ravix.reg. An unset, empty or relative XDG_CONFIG_HOME counts as
// not given, and the folder is .config in the home folder. Empty without a home folder.
QByteArray defaultStorePath()
{
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (!config.startsWith('/')) {
        const QByteArray home = homeFolder();
        if (home.isEmpty())
            return {};
        config = home + "/.config";
    }
    return tidyPath(config + "/morvane/ravix.reg");
}

// The file that a save replaces: the store itself or, when the store is a symbolic link,
// the file at the end of its links, so that the link stays a link and the file it leads
// to gets the new settings (and may be created).
std::variant<QByteArray, Failure> finalTarget(const QByteArray &path)
{
    QByteArray current = path;
    for (int link = 0; link < 40; ++link) {
        struct stat info
        {
        };
        if (::lstat(current.constData(), &info) != 0) {
            if (errno == ENOENT)
                return current;
            return Failure::of(current, errno);
        }
        if (!S_ISLNK(info.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return Failure::of(current, n < 0 ? errno : ENAMETOOLONG);
        target.truncate(n);
        if (!target.startsWith('/'))
            target.prepend(current.left(current.lastIndexOf('/') + 1)); // relative to the link's folder
        current = target;
    }
    return Failure::of(path, ELOOP);
}

// Makes the folder and the folders above it that are missing, each 0700 as the user's
// configuration folders are.
std::optional<Failure> makeFolders(const QByteArray &folder)
{
    struct stat info
    {
    };
    if (::stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? std::nullopt : std::optional(Failure::of(folder, ENOTDIR));
    if (errno != ENOENT)
        return Failure::of(folder, errno);
    const QByteArray above = folderOf(folder);
    if (above != folder) {
        if (std::optional<Failure> failed = makeFolders(above))
            return failed;
    }
    if (::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Failure::of(folder, errno);
    return std::nullopt;
}

// A file opened only when it turns out to be a regular file; closed with the object.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // Opens `path` with `flags` unless something else than a regular file is there; true
    // when it is open. `missing` is set when there was nothing to open.
    std::optional<Failure> open(const QByteArray &path, int flags, bool *missing = nullptr)
    {
        struct stat info
        {
        };
        if (missing)
            *missing = false;
        // What is there is looked at before it is opened, so that no device is opened at
        // all; the open file is looked at again in case something else took its place.
        if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return Failure{path, kindOf(info.st_mode)};
        m_fd = ::open(path.constData(), flags | kOpenFlags, S_IRUSR | S_IWUSR);
        if (m_fd < 0) {
            if (errno == ENOENT && missing && !(flags & O_CREAT)) {
                *missing = true;
                return std::nullopt;
            }
            return Failure::of(path, errno);
        }
        if (::fstat(m_fd, &m_info) != 0)
            return Failure::of(path, errno);
        if (!S_ISREG(m_info.st_mode))
            return Failure{path, kindOf(m_info.st_mode)};
        return std::nullopt;
    }

    int fd() const { return m_fd; }
    const struct stat &info() const { return m_info; }

private:
    int m_fd = -1;
    struct stat m_info
    {
    };
};

// The store's file, read through its descriptor.
RegFile readRegFile(int fd, const RegFile::Keep &keep, bool *failed)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        *failed = true;
        return {};
    }
    RegFile reg = RegFile::read(file, keep);
    *failed = file.error() != QFileDevice::NoError;
    return reg;
}

// The permission bits of a file that replaces the store: those of the old file, unless
// they allow more than reading and writing by its owner; then, and for a new file, 0600.
mode_t replacementMode(const struct stat *old)
{
    constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
    if (!old)
        return kPrivate;
    const mode_t bits = old->st_mode & 07777;
    return (bits & ~kPrivate) != 0 ? kPrivate : bits;
}

// A store that the user keeps from being written: no write permission for anyone (which
// holds for the superuser too), or none for this process.
bool readOnly(const QByteArray &path, const struct stat &info, int *error)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        *error = EACCES;
        return true;
    }
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS)) {
        *error = errno;
        return true;
    }
    return false;
}

// Writes all of `data`; the error number on failure.
int writeAll(int fd, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

// Writes the file under a temporary name beside it (`write` fills the temporary and gives
// an error number on failure), flushes it to the disk and renames it over the old one, so
// that a crash or a full disk leaves either the old or the new file. Nothing is renamed
// over anything but a regular file.
std::optional<Failure> replaceAtomically(const QByteArray &path, mode_t mode,
                                         const std::function<int(int fd)> &write)
{
    QByteArray tmp = path + kTemporaryInfix + "XXXXXX";
    const int fd = ::mkstemp(tmp.data()); // created with mode 0600
    if (fd < 0)
        return Failure::of(folderOf(path), errno);
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (!error)
        error = write(fd);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error) {
        struct stat info
        {
        };
        if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            ::unlink(tmp.constData());
            return Failure{path, kindOf(info.st_mode)};
        }
        if (::rename(tmp.constData(), path.constData()) != 0)
            error = errno;
    }
    if (error) {
        ::unlink(tmp.constData());
        return Failure::of(path, error);
    }
    const int dir = ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

// An exclusive lock against another clock process saving at the same moment; released
// by the kernel if the process dies. A lock that another program keeps longer than
// kLockPatience is given up on: the store is then busy, and nothing is written.
class SaveLock
{
public:
    explicit SaveLock(const QByteArray &storePath)
    {
        const QByteArray path = storePath + ".lock";
        m_failure = m_file.open(path, O_RDWR | O_CREAT);
        if (m_failure) {
            // A lock that cannot be made: the folder is what refuses it.
            struct stat info
            {
            };
            const int error = m_failure->error;
            if ((error == EACCES || error == EROFS || error == ENOSPC) &&
                ::lstat(path.constData(), &info) != 0)
                m_failure = Failure::of(folderOf(path), error);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        for (;;) {
            if (::flock(m_file.fd(), LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_failure = Failure::of(path, errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_busy = true;
                return;
            }
            QThread::msleep(10);
        }
    }

    // Why the lock could not be taken, unless the store is busy.
    const std::optional<Failure> &failure() const { return m_failure; }
    // Another program holds the lock.
    bool busy() const { return m_busy; }

private:
    RegularFile m_file;
    std::optional<Failure> m_failure;
    bool m_busy = false;
};

// Keeps a copy of a file that a rewrite would lose something of (lines that could not be
// read, comments, values that loading never read), so that a hand-edited file is never
// silently lost: ravix.reg.bak, or when that name is taken ravix.reg.bak.1, .bak.2 ...
std::optional<Failure> keepBackup(const QByteArray &path, int original)
{
    QByteArray backup = path + ".bak";
    struct stat info
    {
    };
    for (int n = 1; ::lstat(backup.constData(), &info) == 0 || errno != ENOENT; ++n)
        backup = path + ".bak." + QByteArray::number(n);
    if (::lseek(original, 0, SEEK_SET) != 0)
        return Failure::of(path, errno);
    return replaceAtomically(backup, S_IRUSR | S_IWUSR, [&](int fd) {
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(original, buffer.data(), size_t(buffer.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (n == 0)
                return 0;
            if (const int error = writeAll(fd, QByteArrayView(buffer.constData(), n)))
                return error;
        }
    });
}

// Removes what saves killed half-way left behind: regular files named as the temporaries.
// Only called under the save lock, so no live save owns one.
void sweepTemporaries(const QByteArray &path)
{
    const QByteArray folder = folderOf(path);
    const QByteArray prefix = baseNameOf(path) + kTemporaryInfix;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QByteArrayView tail = name.sliced(prefix.size());
        if (!std::all_of(tail.begin(), tail.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            }))
            continue;
        struct stat info
        {
        };
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

// What one save writes into one key.
struct SettingsStore::KeyWrite
{
    const QString &keyPath;
    QList<RegValue> mine;                  // in the clock's form, in the stored order
    std::optional<QList<RegValue>> &read;  // as the clock last read or wrote the key
    std::function<bool(qsizetype)> always; // values written whatever the file holds
    BadValue bad = BadValue::EndsTheKey;   // how loading reads the key
    // A key that the file does not hold is not made for these values (the defaults of a
    // key added later): a clock whose store never had it writes the file as it always did.
    QList<RegValue> notMadeFor = {};
    QList<RegValue> stored = {}; // on success: the key's values in the clock's form
};

QString StoreResult::details() const
{
    return path.isEmpty() ? reason : QFile::decodeName(path) + QStringLiteral(": ") + reason;
}

QByteArray StoreResult::line() const
{
    QByteArray out = message.toLocal8Bit();
    if (!path.isEmpty())
        out += ": " + path;
    if (!reason.isEmpty())
        out += ": " + reason.toLocal8Bit();
    return out;
}

SettingsStore::SettingsStore() : SettingsStore(defaultStorePath()) {}

SettingsStore::SettingsStore(QByteArray fileName) : m_fileName(std::move(fileName)) {}

SettingsStore::SettingsStore(const QString &filePath) : m_fileName(QFile::encodeName(filePath)) {}

QString SettingsStore::filePath() const
{
    return QFile::decodeName(m_fileName);
}

QStringList SettingsStore::appListValueNames()
{
    QStringList names;
    for (int n = 1; n <= kAppSlotCount; ++n)
        names << QStringLiteral("APPATH%1").arg(n) << QStringLiteral("APNAME%1").arg(n);
    return names;
}

QString SettingsStore::refusal() const
{
    return m_refusal;
}

void SettingsStore::LoadSettings(ClockSettings &settings, WindowPos &pos, AppList &apps)
{
    const std::lock_guard lock(storeMutex());
    settings = ClockSettings{};
    pos = WindowPos{};
    apps = AppList{};
    m_refusal.clear();
    m_refusedPath.clear();
    m_refusedWhat.clear();

    const auto remember = [&] {
        m_mainRead = keyValues(mainKeyFields(), settings, pos);
        m_desktopRead = keyValues(desktopKeyFields(), settings, pos);
        m_appsRead = appListValues(apps);
    };
    if (m_fileName.isEmpty()) {
        remember();
        return;
    }
    RegularFile file;
    bool missing = false;
    if (const std::optional<Failure> failed = file.open(m_fileName, O_RDONLY, &missing)) {
        struct stat info
        {
        };
        // Something there that is not a file: never opened, and never saved over.
        if (::stat(m_fileName.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            const auto target = finalTarget(m_fileName);
            m_refusedPath = m_fileName;
            m_refusedWhat = failed->reason;
            QByteArray shown = m_fileName;
            if (const auto *to = std::get_if<QByteArray>(&target); to && *to != m_fileName)
                shown += " -> " + *to;
            m_refusal = kWillNotSave.arg(QFile::decodeName(shown), failed->reason);
        }
        remember();
        return;
    }
    if (missing) {
        remember();
        return;
    }
    // Only the values read below are kept: a store shared with other tools may hold
    // many more, which a save keeps but the load does not need.
    const auto namesOf = [](std::span<const SettingField> fields) {
        QSet<QString> names;
        for (const SettingField &f : fields)
            names.insert(f.valueName());
        return names;
    };
    const QSet<QString> mainNames = namesOf(mainKeyFields());
    const QSet<QString> desktopNames = namesOf(desktopKeyFields());
    const QStringList appNames = appListValueNames();
    const QSet<QString> appNameSet(appNames.cbegin(), appNames.cend());
    bool failed = false;
    const RegFile reg = readRegFile(
        file.fd(),
        [&](const QString &keyPath, const QString &name) {
            if (keyPath == kMainKeyPath)
                return mainNames.contains(name);
            if (keyPath == kDesktopKeyPath)
                return desktopNames.contains(name);
            return keyPath == kAppKeyPath && appNameSet.contains(name);
        },
        &failed);

    KeyReader main(reg.findKey(kMainKeyPath), BadValue::EndsTheKey);
    readKey(main, mainKeyFields(), settings, pos);
    KeyReader desktop(reg.findKey(kDesktopKeyPath), BadValue::KeepsItsDefault);
    readKey(desktop, desktopKeyFields(), settings, pos);

    KeyReader appKey(reg.findKey(kAppKeyPath), BadValue::EndsTheKey);
    for (int i = 0; i < appNames.size(); ++i) {
        AppEntry &entry = apps[size_t(i / 2)];
        if (!appKey.readText(appNames[i], i % 2 == 0 ? entry.path : entry.title))
            break;
    }
    remember();
}

StoreResult SettingsStore::SaveSettings(const ClockSettings &settings, qint32 left, qint32 top,
                                        ClockSettings *stored)
{
    const std::lock_guard lock(storeMutex());
    const WindowPos pos{left, top};
    KeyWrite writes[] = {
        {kMainKeyPath, keyValues(mainKeyFields(), settings, pos), m_mainRead,
         // The place is this clock's own: another clock's place is not its.
         [](qsizetype i) { return mainKeyFields()[size_t(i)].kind == ValueKind::Pos; }},
        {kDesktopKeyPath, keyValues(desktopKeyFields(), settings, pos), m_desktopRead,
         [](qsizetype) { return false; }, BadValue::KeepsItsDefault,
         keyValues(desktopKeyFields(), ClockSettings{}, pos)},
    };
    StoreResult result = writeKeys(writes);
    if (result && stored) {
        *stored = settings;
        takeKeyValues(mainKeyFields(), writes[0].stored, *stored);
        takeKeyValues(desktopKeyFields(), writes[1].stored, *stored);
        stored->rebuildSetTimeText();
    }
    return result;
}

StoreResult SettingsStore::SaveAppList(const AppList &apps, AppList *stored)
{
    const std::lock_guard lock(storeMutex());
    KeyWrite writes[] = {{kAppKeyPath, appListValues(apps), m_appsRead, [](qsizetype) { return false; }}};
    StoreResult result = writeKeys(writes);
    if (result && stored) {
        *stored = apps;
        takeAppListValues(writes[0].stored, *stored);
    }
    return result;
}

StoreResult SettingsStore::writeKeys(std::span<KeyWrite> writes)
{
    // An atomic save writes all values or none, so the first value not written is the first.
    const QString firstName = writes.front().mine.first().name;
    const auto failedAt = [&](const Failure &why) {
        return StoreResult{false, kWriteFailed.arg(firstName), why.path, why.reason};
    };
    if (!m_refusedPath.isEmpty())
        return StoreResult{false, kWriteFailed.arg(firstName), m_refusedPath, m_refusedWhat, true};
    if (m_fileName.isEmpty())
        return StoreResult{false, kWriteFailed.arg(firstName), {}, reasonOf(ENOENT)};

    if (const std::optional<Failure> failed = makeFolders(folderOf(m_fileName)))
        return failedAt(*failed);
    // The lock, the temporaries and the backups live beside the file that is replaced.
    const auto resolved = finalTarget(m_fileName);
    if (const auto *failed = std::get_if<Failure>(&resolved))
        return failedAt(*failed);
    const QByteArray target = std::get<QByteArray>(resolved);
    struct stat info
    {
    };
    const QByteArray folder = folderOf(target);
    if (::stat(folder.constData(), &info) != 0)
        return failedAt(Failure::of(folder, errno));
    if (!S_ISDIR(info.st_mode))
        return failedAt(Failure::of(folder, ENOTDIR));
    if (::stat(target.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return failedAt({target, kindOf(info.st_mode)});
        if (int error = 0; readOnly(target, info, &error))
            return StoreResult{false, kStoreReadOnly.arg(firstName), target, reasonOf(error)};
    }

    const SaveLock lock(target);
    if (lock.busy()) // told even where an unopenable store is not
        return StoreResult{false, kStoreInUse.arg(firstName), target + ".lock", reasonOf(EWOULDBLOCK)};
    if (lock.failure())
        return failedAt(*lock.failure());
    sweepTemporaries(target);

    RegularFile existing;
    bool missing = false;
    if (const std::optional<Failure> failed = existing.open(target, O_RDONLY, &missing))
        return failedAt(*failed); // never replace a file that could not be read
    bool readFailed = false;
    RegFile reg = missing ? RegFile() : readRegFile(existing.fd(), {}, &readFailed);
    if (readFailed)
        return failedAt(Failure::of(target, errno ? errno : EIO));

    // The merge: what this clock changed since it last read or wrote the key, and its place,
    // are written; every other value keeps what the file holds now, when it holds one that
    // can be read (else the clock's value mends the file).
    struct Merged
    {
        QList<RegValue> written;
        QList<RegValue> clockForm;
        bool leftOut = false; // a key the file does not hold, not made for these values
    };
    QList<Merged> merged;
    bool rewriteLoses = reg.unreadableLines > 0 || reg.commentLines > 0;
    for (const KeyWrite &write : writes) {
        const RegKey *key = reg.findKey(write.keyPath);
        Merged &m = merged.emplace_back();
        for (qsizetype i = 0; i < write.mine.size(); ++i) {
            const RegValue &mine = write.mine[i];
            const bool changed = !write.read || write.always(i) || (*write.read)[i] != mine;
            if (!changed) {
                if (std::optional<RegValue> theirs = readAsClock(key, mine)) {
                    m.written << *key->find(mine.name);
                    m.clockForm << std::move(*theirs);
                    continue;
                }
            }
            m.written << mine;
            m.clockForm << mine;
        }
        m.leftOut = !key && !write.notMadeFor.isEmpty() && write.mine == write.notMadeFor;
        rewriteLoses = rewriteLoses || overwritesUnreadValues(key, m.written, write.bad);
    }
    if (rewriteLoses) {
        if (const std::optional<Failure> failed = keepBackup(target, existing.fd()))
            return failedAt(*failed);
    }

    // The known values in their stored order, then whatever else the key held.
    for (qsizetype i = 0; i < merged.size(); ++i)
        if (!merged[i].leftOut)
            reg.key(writes[size_t(i)].keyPath).putFirst(merged[i].written);

    const mode_t mode = replacementMode(missing ? nullptr : &existing.info());
    if (const std::optional<Failure> failed = replaceAtomically(target, mode, [&](int fd) {
            int error = 0;
            const bool ok =
                reg.serialize([&](QByteArrayView piece) { return !(error = writeAll(fd, piece)); });
            return ok ? 0 : error;
        }))
        return failedAt(*failed);
    for (qsizetype i = 0; i < merged.size(); ++i) {
        KeyWrite &write = writes[size_t(i)];
        write.read = merged[i].clockForm;
        write.stored = std::move(merged[i].clockForm);
    }
    return {};
}

} // namespace ravix
