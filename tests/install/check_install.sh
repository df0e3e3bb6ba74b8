#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user's system would get:
# every file in its place and nothing else, the desktop entry and the AppStream metadata
# accepted by the desktop's own checkers, the icon at each size, the manual page, and the
# installed program answering --version, --help and a wrong option without a display.
#
# usage: check_install.sh BUILD_DIR VERSION
set -uo pipefail
BUILD=$1
VERSION=$2
ID=io.github.morvane.ravix
NAME=install_check
source "$(dirname "$0")/checks.sh"

work_folder ROOT
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$ROOT.log" 2>&1 || { cat "$ROOT.log" >&2; rm -f "$ROOT.log"; exit 1; }
rm -f "$ROOT.log"
PREFIX=$ROOT/usr

expected=(
    usr/bin/ravix
    usr/share/applications/$ID.desktop
    usr/share/metainfo/$ID.metainfo.xml
    usr/share/man/man1/ravix.1.gz
    usr/share/icons/hicolor/scalable/apps/$ID.svg
    usr/share/doc/ravix/copyright
    usr/share/doc/ravix/changelog.Debian.gz
    usr/share/lintian/overrides/ravix
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$ID.png")
done
installed=$(cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$installed" != "$wanted" ]; then
    fail "installed files differ from the expected ones:"
    diff <(echo "$wanted") <(echo "$installed") >&2
fi
[ -x "$PREFIX/bin/ravix" ] || fail "usr/bin/ravix is not executable"

for size in "${sizes[@]}"; do
    png=$PREFIX/share/icons/hicolor/${size}x${size}/apps/$ID.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG: $(file -b "$png")"
done

entry=$PREFIX/share/applications/$ID.desktop
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
# key NAME [GROUP]: the value in the entry's group (the main one when not given).
key() { sed -n "/^\[${2:-Desktop Entry}\]\$/,/^\[/s/^$1=//p" "$entry"; }
[ "$(key Exec)" = ravix ] || fail "Exec is '$(key Exec)', not the installed program ravix"
[ "$(key Icon)" = "$ID" ] || fail "Icon is '$(key Icon)', not $ID"
[ "$(key StartupWMClass)" = ravix ] || fail "StartupWMClass is '$(key StartupWMClass)', not the window class ravix"
key 'Name\[ja\]' | grep -q . || fail "no Japanese name"
key Categories | grep -qx 'Utility;Clock;' || fail "Categories are '$(key Categories)'"
# The way to the settings of a clock that has no tray icon to be reached by.
[ "$(key Actions)" = 'settings;' ] || fail "Actions are '$(key Actions)', not settings"
[ "$(key Name 'Desktop Action settings')" = 設定 ] || fail "the settings action is named '$(key Name 'Desktop Action settings')'"
[ "$(key Exec 'Desktop Action settings')" = 'ravix --settings' ] ||
    fail "the settings action runs '$(key Exec 'Desktop Action settings')'"

metainfo=$PREFIX/share/metainfo/$ID.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metadata has no release $VERSION"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" || fail "the metadata does not name the desktop entry"

man=$PREFIX/share/man/man1/ravix.1.gz
gzip -t "$man" || fail "$man is not a good gzip file"
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
[ -z "$out" ] || fail "the manual page has warnings: $out"
for option in --version --settings; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" 2>/dev/null | grep -q -- "$option" || fail "the manual page does not tell $option"
done
zcat "$man" | grep -q "ravix $VERSION" || fail "the manual page does not name version $VERSION"

# The installed program, with no display at all: the options need none.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$PREFIX/bin/ravix" "$@"; }
out=$(run --version 2>&1)
status=$?
[ "$status" = 0 ] && [ "$out" = "ravix $VERSION" ] || fail "--version: status $status, output '$out'"
out=$(run --help 2>/dev/null)
status=$?
[ "$status" = 0 ] && echo "$out" | head -n1 | grep -qx 'Usage: ravix \[options\]' ||
    fail "--help: status $status, output '$out'"
for option in --version --settings; do
    echo "$out" | grep -q -- "$option" || fail "--help does not tell $option"
done
err=$(run --bogus 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] && [ "$(echo "$err" | head -n1)" = "ravix: Unknown option 'bogus'." ] &&
    echo "$err" | sed -n 2p | grep -qx 'Usage: ravix \[options\]' || fail "--bogus: status $status, error '$err'"

finish "every installed file in its place; entry, metadata, icon, manual page and options checked"
