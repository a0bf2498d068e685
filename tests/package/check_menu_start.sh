#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A newcomer's first start from the desktop menu: an ordinary user (uid 65534)
# with a fresh home folder runs the installed desktop entry's own Exec line on a
# private X server, as a menu would. The per-user folder must appear with the
# sample list, one press of "run" (and OK on the new-profile message) must reach
# the drill, and a second start must drill the user's own list, untouched.
# Needs the root unpacked by check_deb.sh. Usage: check_menu_start.sh ROOT WORK_DIR
set -euo pipefail
root=$1 work=$2
user=65534

rm -rf "$work"
mkdir -p "$work"
# The user's own files go to a folder under /tmp, and the package too when
# the build folder lies where the user cannot go (inside a private home).
private=$(mktemp -d "${TMPDIR:-/tmp}/wordstrip-menu.XXXXXX")
chmod 755 "$private"
mkdir "$private/home" "$private/runtime"
chown "$user:$user" "$private/home" "$private/runtime"
chmod 700 "$private/runtime"
if ! setpriv --reuid=$user --regid=$user --clear-groups -- test -x "$root/usr/bin/wordstrip"; then
  mkdir "$private/root"
  cp -a "$root/usr" "$private/root/"
  root=$private/root
fi
home=$private/home
folder=$home/.local/share/wordstrip
sample=$root/usr/share/wordstrip/words.txt
entries=$(tr -cd '\r' <"$sample" | wc -c)

# The Exec line of the installed entry, its absolute paths moved into the root.
# A menu passes no file, so the field code %f goes.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/wordstrip.desktop")
read -ra command <<<"${exec_line/ %f/}"
if [ ${#command[@]} -ne 1 ] || [[ "${command[0]}" != /* ]]; then
  echo "FAIL: expected one absolute path in Exec, got '$exec_line'"
  exit 1
fi
command[0]=$root${command[0]}

# A private X server without a window manager; it lets any local user in.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
app=
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$private"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

fail() {
  echo "FAIL: $*"
  cat "$work/run.log" 2>/dev/null || true
  exit 1
}

# Starts the entry as the user would, with a session bus and nothing of this
# shell's environment.
start() {
  # shellcheck disable=SC2016 # $HOME and $@ belong to the inner shell
  setpriv --reuid=$user --regid=$user --clear-groups -- \
    env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$private/runtime" \
    sh -c 'cd "$HOME" && exec dbus-run-session -- "$@"' sh "${command[@]}" \
    </dev/null >"$work/run.log" 2>&1 &
  app=$!
}

. "$(dirname "$0")/../lib/x11.sh"

# "run" on the setup window, OK on the new profile's message, then the drill
# window; Esc leaves it without saving.
drill_once() {
  local setup box drill status=0
  setup=$(window '^ $' 'Geometry: 289x94') || fail "$1: the setup window did not show"
  press "$setup" Return # "run" has the focus
  box=$(window '^wordstrip$' '.') || fail "$1: no message about the new profile"
  press "$box" Return
  drill=$(window '^ $' 'Geometry: 638x') || fail "$1: the drill window did not show"
  [ -f "$folder/vorn" ] || fail "$1: no profile beside the word list"
  press "$drill" Escape
  wait "$app" || status=$?
  app=
  [ $status -eq 0 ] || fail "$1: the program ended with status $status"
}

# --- first start: the folder is made, the sample copied, the drill reached
start
drill_once "first start"
[ "$(stat -c %u:%a "$folder")" = "$user:755" ] || fail "folder: $(stat -c %u:%a "$folder")"
cmp -s "$folder/words.txt" "$sample" || fail "the sample was not copied into $folder"
[ "$(stat -c %u "$folder/words.txt")" = $user ] || fail "the copy does not belong to the user"
size=$(stat -c %s "$folder/vorn")
[ "$size" -eq "$entries" ] || fail "profile has $size bytes for the $entries sample entries"

# --- the user writes an own list; the next start drills it and leaves it alone
own=$'cat_кот\r\ngo_идти\r\n'
printf '%s' "$own" >"$folder/words.txt"
rm "$folder/vorn"
chown "$user:$user" "$folder/words.txt"
start
drill_once "second start"
[ "$(cat "$folder/words.txt"; echo .)" = "$own." ] || fail "the user's own words.txt was overwritten"
size=$(stat -c %s "$folder/vorn")
[ "$size" -eq 2 ] || fail "profile has $size bytes for the user's 2 entries"

echo "menu start as uid $user: folder made, sample copied, drill reached; own list kept"
