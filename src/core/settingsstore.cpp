#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravix {

namespace {

const QString kWriteFailed = QStringLiteral("'%1' の設定に失敗しました");

// Temporaries are named after the file they replace, this infix and six random letters,
// so that nothing else in the folder can be taken for one.
constexpr char kTemporaryInfix[] = ".tmp-";

// Reads the values of one key in order. The first value that is missing or of the wrong
// kind ends the reading: it and everything after it keep their defaults.
class KeyReader
{
public:
    explicit KeyReader(const RegKey *key) : m_key(key) {}

    bool readInt(const QString &name, qint32 &out)
    {
        const RegValue *v = next(name);
        if (!v || v->type != RegDword || v->data.size() > 4)
            return stop();
        quint32 bits = 0;
        for (qsizetype i = v->data.size() - 1; i >= 0; --i)
            bits = (bits << 8) | uchar(v->data[i]);
        out = qint32(bits);
        return true;
    }

    bool readText(const QString &name, QString &out)
    {
        if (!m_key)
            return false;
        const RegValue *v = m_key->find(name);
        if (!v || v->data.isEmpty()) {
            out.clear(); // missing or empty texts read as empty, not as their default
            return true;
        }
        if (v->type != RegSz && v->type != RegExpandSz)
            return stop();
        const qsizetype end = v->data.indexOf('\0');
        out = decodeUtf8(QByteArrayView(v->data).first(end < 0 ? v->data.size() : end));
        return true;
    }

private:
    const RegValue *next(const QString &name) const { return m_key ? m_key->find(name) : nullptr; }
    bool stop()
    {
        m_key = nullptr;
        return false;
    }

    const RegKey *m_key;
};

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

// Writes the file under a temporary name beside it, flushes it to the disk and renames it
// over the old one, so that a crash or a full disk leaves either the old or the new file.
bool replaceAtomically(const QString &path, QByteArrayView data)
{
    QByteArray tmp = QFile::encodeName(path) + kTemporaryInfix + "XXXXXX";
    const int fd = ::mkstemp(tmp.data()); // created with mode 0600
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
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
// by the kernel if the process dies.
class SaveLock
{
public:
    explicit SaveLock(const QString &storePath)
    {
        m_fd = ::open(QFile::encodeName(storePath + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (m_fd < 0)
            return;
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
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

private:
    int m_fd = -1;
    bool m_locked = false;
};

// Keeps a copy of a file that a rewrite would change in more than its values (lines that
// could not be read, comments), so that a hand-edited file is never silently lost.
bool keepBackup(const QString &path, const QByteArray &original)
{
    QString backup = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".bak.%1").arg(n);
    return replaceAtomically(backup, original);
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

SettingsStore::SettingsStore()
    : SettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/morvane/ravix.reg"))
{
}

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
    if (!file.open(QIODevice::ReadOnly))
        return;
    const RegFile reg = RegFile::parse(file.readAll());

    KeyReader main(reg.findKey(kMainKeyPath));
    for (const SettingField &f : mainKeyFields()) {
        const bool read = f.kind == ValueKind::Text  ? main.readText(f.valueName(), settings.*f.clockText)
                          : f.kind == ValueKind::Pos ? main.readInt(f.valueName(), pos.*f.pos)
                                                     : main.readInt(f.valueName(), settings.*f.clockInt);
        if (!read)
            break;
    }

    KeyReader appKey(reg.findKey(kAppKeyPath));
    const QStringList names = appListValueNames();
    for (int i = 0; i < names.size(); ++i) {
        AppEntry &entry = apps[size_t(i / 2)];
        if (!appKey.readText(names[i], i % 2 == 0 ? entry.path : entry.title))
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

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return openFailed;
    const SaveLock lock(m_path);
    if (!lock.locked())
        return openFailed;
    sweepTemporaries(m_path);

    QByteArray original;
    QFile existing(m_path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return openFailed; // never replace a file that could not be read
        original = existing.readAll();
    }
    RegFile reg = RegFile::parse(original);
    if ((reg.unreadableLines > 0 || reg.commentLines > 0) && !keepBackup(m_path, original))
        return failed;

    // The known values in their stored order, then whatever else the key held.
    RegKey &key = reg.key(keyPath);
    QList<RegValue> merged = values;
    for (const RegValue &old : std::as_const(key.values)) {
        if (std::none_of(values.cbegin(), values.cend(),
                         [&](const RegValue &v) { return v.name == old.name; }))
            merged << old;
    }
    key.values = merged;

    if (!replaceAtomically(m_path, reg.serialize()))
        return failed;
    return {};
}

} // namespace ravix
