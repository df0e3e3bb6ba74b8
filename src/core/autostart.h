// Starting the clock when the user logs in. The user's autostart entry,
// $XDG_CONFIG_HOME/autostart/io.github.morvane.ravix.desktop, is the only state of this
// setting: the clock starts at login while the entry exists and is not marked
// Hidden=true (what desktops do with a switched-off entry), and nothing else is stored.
#pragma once

#include <QString>

namespace ravix {

// Where the entry lives ($XDG_CONFIG_HOME, ~/.config when unset).
QString autostartEntryPath();

// Whether the clock starts at login: the entry exists and is not Hidden=true.
bool autostartEnabled();

// Switches the start at login on or off. On: unless it already is on, the entry is written
// afresh (its folder made when missing), atomically, to start this program by its full
// path. Off: the entry is removed. On failure nothing has changed, and `error` (when
// given) says which file and why.
[[nodiscard]] bool setAutostart(bool on, QString *error = nullptr);

// The entry that starts `program` (a full path).
QByteArray autostartEntryText(const QString &program);

} // namespace ravix
