# What the install checks share, sourced after NAME is set to the check's name: each
# failure is told and counted, the check works in a folder of its own that goes away when
# it ends, and at the end it tells how it went.
fails=0

# fail WHAT...: tells the failure; the check goes on and fails at its end.
fail() {
    echo "[$NAME] FAIL: $*" >&2
    fails=$((fails + 1))
}

# work_folder VARIABLE: a new folder for the check, in VARIABLE, removed when the check
# ends.
work_folder() {
    local folder
    folder=$(mktemp -d "${TMPDIR:-/tmp}/ravix-$NAME.XXXXXX") || exit 1
    printf -v "$1" %s "$folder"
    trap 'rm -rf "'"$folder"'"' EXIT
}

# finish PASSED: ends the check, telling PASSED when nothing failed and the number of
# failures otherwise (then with status 1).
finish() {
    if [ "$fails" -gt 0 ]; then
        echo "[$NAME] $fails check(s) failed" >&2
        exit 1
    fi
    echo "[$NAME] $1"
    exit 0
}
