#!/usr/bin/env bash
# Every Linux program's command line by the same rules: one dash or two;
# help prints the usage and ends with 0, and so does the version, as one
# line of the program's name and the project's version (1 when standard
# output takes neither); a bad command line (two modes among it) ends with
# 2, prints nothing on standard output, and says why on the first line of
# standard error, naming the bad argument escaped. The hosts' help and
# manual pages name the same options and the signals that end them.
# Usage: command_lines.sh ORBIVANE ORBIVANE_WAYLAND ORBIVANE_SNAPSHOT ORBIVANE_CLOUD VERSION
#        ORBIVANE_MAN_PAGE ORBIVANE_WAYLAND_MAN_PAGE
set -u
x11=$1 wayland=$2 snapshot=$3 cloud=$4 version=$5 x11_page=$6 wayland_page=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# refused PROGRAM LINE ARGS...: ends with 2, LINE first on standard error.
refused() {
  local program=$1 line=$2
  shift 2
  local status=0
  "$program" "$@" >out 2>err </dev/null || status=$?
  [ "$status" -eq 2 ] || fail "$(basename "$program") $*: exit $status, not 2"
  [ ! -s out ] || fail "$(basename "$program") $*: printed $(cat out)"
  [ "$(head -n 1 err)" = "$line" ] || fail "$(basename "$program") $*: said '$(cat err)'"
}

for program in "$x11" "$wayland" "$snapshot" "$cloud"; do
  name=$(basename "$program")
  for help in -help --help -h --h; do
    status=0
    "$program" "$help" >out 2>err </dev/null || status=$?
    [ "$status" -eq 0 ] || fail "$name $help: exit $status"
    grep -q "^usage: $name " out || fail "$name $help: printed $(cat out)"
  done
done

for program in "$x11" "$wayland" "$snapshot" "$cloud"; do
  name=$(basename "$program")
  for option in -version --version; do
    status=0
    "$program" "$option" >out 2>err </dev/null || status=$?
    [ "$status" -eq 0 ] || fail "$name $option: exit $status"
    [ "$(cat out)" = "$name $version" ] && [ ! -s err ] || fail "$name $option: printed '$(cat out err)'"
  done
done

# An answer that never reached standard output is no success.
for program in "$x11" "$wayland" "$snapshot" "$cloud"; do
  name=$(basename "$program")
  for option in --help --version; do
    status=0
    "$program" "$option" >/dev/full 2>err </dev/null || status=$?
    [ "$status" -eq 1 ] && [ "$(cat err)" = "$name: cannot write to standard output: No space left on device" ] ||
      fail "$name $option >/dev/full: exit $status, said '$(cat err)'"
  done
done

# options_of_page PAGE, options_of_help PROGRAM: the options each names, one
# dash each, sorted.
one_dash() { grep -oE -- '-{1,2}[a-z][a-z-]*' | sed 's/^--/-/' | sort -u; }
options_of_page() { sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' "$1" | grep -A1 '^\.TP' | grep -E '^\.BI? ' | sed 's/\\-/-/g' | one_dash; }
options_of_help() { "$1" --help | awk -F'  +' '/^  -/ { print $2 }' | one_dash; }
for pair in "$x11:$x11_page" "$wayland:$wayland_page"; do
  program=${pair%%:*} page=${pair#*:}
  name=$(basename "$program")
  [ -n "$(options_of_page "$page")" ] || fail "$name: no options found in $page"
  [ "$(options_of_page "$page")" = "$(options_of_help "$program")" ] ||
    fail "$name: the manual page names $(options_of_page "$page" | tr '\n' ' '), its help $(options_of_help "$program" | tr '\n' ' ')"
  for signal in SIGTERM SIGINT SIGHUP; do
    "$program" --help | grep -q "$signal" || fail "$name --help: no $signal"
    sed -n '/^\.SH SIGNALS/,/^\.SH /p' "$page" | grep -q "$signal" || fail "$page: no $signal among its signals"
  done
done

refused "$x11" "orbivane: unknown option -bogus" -bogus
refused "$x11" "orbivane: unknown option ---root" ---root
refused "$x11" "orbivane: unexpected argument root" root
refused "$x11" "orbivane: -delay needs microseconds" -root -delay
refused "$x11" "orbivane: bad delay 1e3" --delay 1e3
refused "$x11" "orbivane: bad window id 0x" --window-id 0x
refused "$x11" 'orbivane: unknown option -fps\n-root' $'-fps\n-root'
refused "$x11" "orbivane: -add-to-xscreensaver and -fps cannot be given together" -add-to-xscreensaver -fps
refused "$x11" "orbivane: --root and --add-to-xscreensaver cannot be given together" --root --add-to-xscreensaver
refused "$x11" "orbivane: -display needs a display name" -display
refused "$wayland" "orbivane-wayland: --window and --background cannot be given together" --window --background
refused "$wayland" "orbivane-wayland: unknown option --root" --root
refused "$wayland" "orbivane-wayland: --delay needs microseconds" --delay
refused "$wayland" 'orbivane-wayland: bad delay soon\x1b[2J' -delay $'soon\e[2J'
refused "$snapshot" "orbivane-snapshot: unknown argument '-bogus' (see --help)" -bogus
refused "$snapshot" "orbivane-snapshot: missing value for -seed" -seed
refused "$snapshot" "orbivane-snapshot: -seed given twice" --seed 1 -seed 2
refused "$snapshot" "orbivane-snapshot: --time wants milliseconds 0..86400000, not '\\t'" -time=$'\t'
refused "$cloud" "orbivane-cloud: unknown argument '7' (see --help)" 7
refused "$cloud" "orbivane-cloud: -seed needs a value" -seed
refused "$cloud" "orbivane-cloud: -radius: 'abc\\n' is not a number from 1 to 10000" -radius $'abc\n'
[ ! -e orbivane.png ] || fail "a refused snapshot wrote orbivane.png"

# -display names the server, not $DISPLAY: none listens on this one.
status=0
DISPLAY=:0 "$x11" -display :4097 >out 2>err </dev/null || status=$?
[ "$status" -eq 1 ] && grep -qx "orbivane: cannot open the X display :4097" err ||
  fail "orbivane -display :4097: exit $status, said '$(cat err)'"

# One dash reads as two.
"$cloud" --seed 7 --advance 1000 >two.csv 2>/dev/null || fail "cloud with two dashes"
"$cloud" -seed 7 -advance 1000 >one.csv 2>/dev/null || fail "cloud with one dash"
cmp -s one.csv two.csv || fail "one dash printed another disc than two"

if [ "$failures" -eq 0 ]; then echo "command lines: all checks passed"; fi
exit $((failures != 0))
