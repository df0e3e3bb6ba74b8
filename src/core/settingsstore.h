// The per-user store of the clock's settings and registered programs: one file in
// registry-export text form holding the main key and the app-list key. A save rewrites
// the whole file atomically, keeps every other key and every value it does not know, and
// never leaves a half-written file behind. Before a save would lose anything of the old
// file (lines it cannot read, comments, values that loading never got to), the old file
// is kept beside it as ravix.reg.bak (then .bak.1, .bak.2 ...). A store that is a symbolic
// link is saved through the link; a replaced store keeps its permission bits unless they
// are wider than 0600, and a new one gets 0600.
#pragma once

#include "regfile.h"
#include "settings.h"

#include <QString>

namespace ravix {

inline const QString kMainKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravix");
inline const QString kAppKeyPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravixap");

// The outcome of a save. On failure `message` is the text to show the user.
struct [[nodiscard]] StoreResult
{
    bool ok = true;
    QString message;
    explicit operator bool() const { return ok; }
};

class SettingsStore
{
public:
    // The store at $XDG_CONFIG_HOME/morvane/ravix.reg, or ~/.config/morvane/ravix.reg when
    // XDG_CONFIG_HOME is unset, empty or relative; the home folder is $HOME, or the password
    // database's when HOME is unset. Without a home folder the path is empty: loading gives
    // the defaults and every save fails.
    SettingsStore();
    explicit SettingsStore(QString filePath);

    const QString &filePath() const { return m_path; }

    // Defaults first, then every value of the main key in the stored order up to the
    // first one that is missing or of the wrong kind; then the app-list key the same way.
    // Never fails: whatever cannot be read keeps its default.
    void LoadSettings(ClockSettings &settings, WindowPos &pos, AppList &apps) const;

    // Writes the 101 values of the main key, with (left, top) as the position.
    StoreResult SaveSettings(const ClockSettings &settings, qint32 left, qint32 top);

    // Writes the 20 values of the app-list key. When the store cannot be opened at all
    // nothing is written and nothing is reported.
    StoreResult SaveAppList(const AppList &apps);

    // The value names of the app-list key in their stored order.
    static QStringList appListValueNames();

private:
    StoreResult writeKey(const QString &keyPath, const QList<RegValue> &values, bool reportOpenFailure);

    QString m_path;
};

} // namespace ravix
