#!/usr/bin/env bash
# The Debian package: built with CPack from this build, its control fields and contents
# checked, accepted by lintian without an error or a warning, unpacked into a temporary
# folder (never installed on the system), and the clock started from there on the private
# desktop, with its window class the one its desktop entry promises and its tray icon
# shown.
#
# usage: e2e_package.sh RAVIX_BINARY STORE_TOOL BUILD_DIR
source "$(dirname "$0")/lib.sh" "$@"
BUILD_DIR=$3
ID=io.github.morvane.ravix
e2e_begin

e2e_log "building the package"
PKG=$DESKTOP_DIR/package
cpack -G DEB -B "$PKG" --config "$BUILD_DIR/CPackConfig.cmake" >"$DESKTOP_DIR/log/cpack.log" 2>&1 ||
    { cat "$DESKTOP_DIR/log/cpack.log" >&2; e2e_fail "cpack failed"; }
DEB=$(ls "$PKG"/ravix_*_*.deb) || e2e_fail "no ravix_*.deb in $PKG"

field() { dpkg-deb --field "$DEB" "$1"; }
expect_eq "package name" ravix "$(field Package)"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libcanberra0 libicu72 libxcb1 fonts-ipafont-gothic \
    qt6-translations-l10n; do
    [[ "$depends" == *"$needed"* ]] || e2e_fail "Depends lacks $needed: $depends"
done
# Public Qt only: the package runs on any Qt 6 of its series, so it is tied to no Qt build.
[[ "$depends" != *"-abi"* ]] || e2e_fail "Depends names a Qt ABI: $depends"
contents=$(dpkg-deb --contents "$DEB" | awk '{ print $6 }' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/ravix ./usr/share/applications/$ID.desktop ./usr/share/metainfo/$ID.metainfo.xml \
    ./usr/share/man/man1/ravix.1.gz ./usr/share/icons/hicolor/scalable/apps/$ID.svg \
    ./usr/share/doc/ravix/copyright ./usr/share/doc/ravix/changelog.Debian.gz ./usr/share/lintian/overrides/ravix \
    ./usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$ID.png | sort)
expect_eq "package contents" "$expected" "$contents"

e2e_log "lintian"
lintian --fail-on error,warning --tag-display-limit 0 "$DEB" >"$DESKTOP_DIR/log/lintian.log" 2>&1 ||
    { cat "$DESKTOP_DIR/log/lintian.log" >&2; e2e_fail "lintian found errors or warnings in the package"; }

e2e_log "starting the clock from the unpacked package"
ROOT=$DESKTOP_DIR/unpacked
dpkg-deb -x "$DEB" "$ROOT" || e2e_fail "dpkg-deb -x failed"
RAVIX_BIN=$ROOT/usr/bin/ravix
expect_eq "--version of the packaged program" "ravix $(field Version | cut -d- -f1)" "$("$RAVIX_BIN" --version)"
store_write
ravix_start
wmclass=$(sed -n 's/^StartupWMClass=//p' "$ROOT/usr/share/applications/$ID.desktop")
expect_eq "window class" "WM_CLASS(STRING) = \"ravix\", \"$wmclass\"" "$(xprop -id "$CLOCK_WINDOW" WM_CLASS)"
wait_for "the tray icon" tray_icon_window || e2e_fail "the packaged clock's tray icon did not appear"
e2e_screenshot packaged-clock
ravix_stop

e2e_log "PASS"
