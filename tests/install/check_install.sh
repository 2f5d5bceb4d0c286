#!/usr/bin/env bash
# Installs the built game into a fresh prefix and checks it as a desktop would: the launcher, the desktop
# entry and its icon inside the prefix, both validators, and, where this machine lets a test mount the
# prefix read-only, a start of the installed game that keeps the player's files in the data folder.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

[ -L "$prefix/bin/vorlund" ] || fail "bin/vorlund is not a link"
[ "$(readlink -f "$prefix/bin/vorlund")" = "$(readlink -f "$prefix/lib/vorlund/vorlund")" ] ||
  fail "bin/vorlund does not lead to the program in lib/vorlund"
[ -x "$prefix/lib/vorlund/vorlund" ] || fail "the program is missing"
for f in vorlund_sound.so vorlund_net.so graphics/W0.jpg graphics/custom3.gif sound/snd0.snd music/1.mid 0.map 7.map 8.map; do
  [ -f "$prefix/lib/vorlund/$f" ] || fail "lib/vorlund/$f is missing"
done

desktop="$prefix/share/applications/org.vorlund.Vorlund.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
exec_line="$(grep '^Exec=' "$desktop" | cut -d= -f2-)"
[ "$exec_line" = "$prefix/bin/vorlund" ] || fail "the desktop entry runs '$exec_line'"
icon="$(grep '^Icon=' "$desktop" | cut -d= -f2-)"
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done
metainfo="$prefix/share/metainfo/org.vorlund.Vorlund.metainfo.xml"
grep -q '<launchable type="desktop-id">org.vorlund.Vorlund.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not name the desktop entry"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: not run"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: not run"
fi

# The installed game on a read-only prefix: it must reach its load sequence with its files in the data
# folder (the superuser writes anywhere, so read-only takes a mount of its own).
cat > "$work/run-read-only.sh" << 'SCRIPT'
#!/bin/sh
mount --bind "$1" "$1" 2> /dev/null && mount -o remount,bind,ro "$1" 2> /dev/null || exit 77
touch "$1/probe" 2> /dev/null && exit 77
XDG_DATA_HOME="$2" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$1/bin/vorlund" nores &
pid=$!
for i in $(seq 1 600); do
  [ -f "$2/vorlund/taunt.ini" ] && break
  kill -0 $pid 2> /dev/null || exit 3
  sleep 0.1
done
sleep 1
kill -0 $pid 2> /dev/null || exit 3
# The sound and network modules are loaded once the splash is up, long before the load sequence ends.
grep -q vorlund_sound.so /proc/$pid/maps || { kill $pid; exit 4; }
grep -q vorlund_net.so /proc/$pid/maps || { kill $pid; exit 4; }
kill $pid
exit 0
SCRIPT
chmod +x "$work/run-read-only.sh"
mkdir -p "$work/data"
status=0
command -v unshare > /dev/null && { unshare -m "$work/run-read-only.sh" "$prefix" "$work/data" || status=$?; } || status=77
case $status in
  0)
    for f in config.ini taunt.ini save.ini; do
      [ -f "$work/data/vorlund/$f" ] || fail "the read-only install did not make $f in the data folder"
    done
    echo "read-only install: started, player files in the data folder"
    ;;
  77) echo "no read-only mount on this machine: the read-only start is not run" ;;
  4) fail "the installed game did not load its sound module" ;;
  *) fail "the installed game did not start from a read-only prefix ($status)" ;;
esac
echo "install checks passed"
