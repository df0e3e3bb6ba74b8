#!/usr/bin/env bash
# A desktop without any font for Japanese: the clock still runs, and one line on standard
# error says which package to install. With the fonts installed it says nothing.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

LINE="ravix: no font with Japanese characters is installed; install fonts-ipafont-gothic"
ravix_log() { cat "$DESKTOP_DIR/log/ravix.log"; }

e2e_log "case: fontconfig knows no font for Japanese"
# The system's Latin fonts only, with a font cache of the test's own.
NO_JAPANESE=$DESKTOP_DIR/fonts-without-japanese.conf
cat >"$NO_JAPANESE" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$DESKTOP_DIR/fontconfig-cache</cachedir>
</fontconfig>
CONF
[ -z "$(FONTCONFIG_FILE=$NO_JAPANESE fc-list :lang=ja)" ] || e2e_fail "the fixture's fonts cover Japanese"
store_write
: >"$DESKTOP_DIR/log/ravix.log"
ravix_start FONTCONFIG_FILE="$NO_JAPANESE"
expect_eq "lines naming the font package" 1 "$(ravix_log | grep -cxF "$LINE")"
ravix_stop

e2e_log "case: the system's fonts, Japanese among them"
[ -n "$(fc-list :lang=ja)" ] || e2e_fail "this system has no font for Japanese"
: >"$DESKTOP_DIR/log/ravix.log"
ravix_start
expect_eq "lines naming the font package" 0 "$(ravix_log | grep -c 'fonts-ipafont-gothic')"
e2e_log "PASS"
