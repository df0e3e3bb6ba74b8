// The per-user store of the clock's settings and registered programs: one file in
// registry-export text form holding the main key, the desktop key beside it and the
// app-list key.
//
// The store is shared: two clocks on two displays of one user, the user's own edits and
// other tools may change it while the clock runs. Every save is therefore a merge under
// the store's lock: a value that this clock has not changed since it last read or wrote
// the file takes what the file holds now, a value it changed is written, and the window's
// place is always this clock's own. The save hands back what it stored, so that the clock
// shows what the file holds.
//
// A save rewrites the whole file atomically, keeps every other key and every value it does
// not know, and never leaves a half-written file behind. Before a save would lose anything
// of the old file (lines it cannot read, comments, values it cannot read), the old file is
// kept beside it as ravix.reg.bak (then .bak.1, .bak.2 ...). A store that is a symbolic
// link is saved through the link; a replaced store keeps its permission bits unless they
// are wider than 0600, and a new one gets 0600.
//
// Only regular files are opened, replaced or renamed over: the store, its lock, its
// backups and the temporaries. A store that is anything else (a named pipe, a device such
// as a link to /dev/null, a socket, a folder) is never touched: the clock starts on its
// defaults and does not save there. A store without write permission is read but never
// replaced.
//
// The path is kept as the bytes the environment gave, so that a folder name in an older
// encoding (Shift-JIS, EUC-JP) is found as it is.
//
// Safe to use from any thread: one save at a time in the process.
#pragma once

#include "regfile.h"
#include "settings.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace ravix {

inline const QString kMainKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravix");
inline const QString kAppKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravixap");
inline const QString kDesktopKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravix\\Desktop");

// The outcome of a save. On failure `message` is the text to show the user, and `path`
// and `reason` tell which file or folder failed and why, in the words of the system (in
// the user's language where the C library has it).
struct [[nodiscard]] StoreResult
{
    bool ok = true;
    QString message;
    QByteArray path;
    QString reason;
    // The store was found at start to be no regular file: nothing was written, and the
    // user was told so on standard error then.
    bool refused = false;

    explicit operator bool() const { return ok; }
    // "path: reason", for the details of a message box.
    QString details() const;
    // "message: path: reason" as bytes for standard error, with the path as it is.
    QByteArray line() const;
};

class SettingsStore
{
public:
    // The store at $XDG_CONFIG_HOME/morvane/ravix.reg, or ~/.config/morvane/ravix.reg when
    // XDG_CONFIG_HOME is unset, empty or relative; the home folder is $HOME, or the password
    // database's when HOME is unset. Without a home folder the path is empty: loading gives
    // the defaults and every save fails.
    SettingsStore();
    explicit SettingsStore(QByteArray fileName);
    explicit SettingsStore(const QString &filePath);

    const QByteArray &fileName() const { return m_fileName; }
    // The path for showing; a name in another encoding than the locale's shows altered.
    QString filePath() const;

    // Defaults first, then every value of the main key in the stored order up to the
    // first one that is missing or of the wrong kind; then every value of the desktop key,
    // where such a value keeps its default and stops nothing else; then the app-list key
    // as the main key. Never fails: whatever cannot be read keeps its default. What it read
    // is what later saves merge against.
    void LoadSettings(ClockSettings &settings, WindowPos &pos, AppList &apps);

    // What the load found at the store's path when that is no regular file, as a line to
    // tell the user once; empty otherwise. Saves then write nothing.
    QString refusal() const;

    // Merges the 101 values of the main key and those of the desktop key into the file, in
    // one rewrite, with (left, top) as the position. A file without the desktop key gets
    // none while all its values are their defaults, so that a clock that never changed them
    // writes the file as clocks before the key did. On success `stored`, when given, gets
    // the settings as the file now holds them: `settings` with the values that another
    // program changed and this clock did not.
    StoreResult SaveSettings(const ClockSettings &settings, qint32 left, qint32 top,
                             ClockSettings *stored = nullptr);

    // The same for the 20 values of the app-list key.
    StoreResult SaveAppList(const AppList &apps, AppList *stored = nullptr);

    // The value names of the app-list key in their stored order.
    static QStringList appListValueNames();

private:
    struct KeyWrite;
    // Merges the keys into the file in one rewrite.
    StoreResult writeKeys(std::span<KeyWrite> writes);

    QByteArray m_fileName;
    // The values of each key as this clock last read or wrote them, in the stored order;
    // none before the first load or save, when every value counts as changed.
    std::optional<QList<RegValue>> m_mainRead;
    std::optional<QList<RegValue>> m_desktopRead;
    std::optional<QList<RegValue>> m_appsRead;
    QString m_refusal;
    QByteArray m_refusedPath;
    QString m_refusedWhat;
};

} // namespace ravix
