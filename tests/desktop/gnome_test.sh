#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on GNOME's compositor (mutter, headless, with its own session bus),
# which draws no frames for Wayland windows:
# - the windows and boxes draw the program's own title row: the setup window's
#   first buffer is its client area with the row above it, and so is the drill
#   window's; Qt's frame, and with it Mesa's GL stack, is never loaded, from the
#   start to the end of a whole drill;
# - keys typed through mutter's remote desktop keyboard drive it as elsewhere:
#   Enter runs the drill and answers the new-profile box; Space opens the
#   disguise and Shift+7 closes it; Tab and Enter reach Exit, whose question Esc
#   cancels; Alt+F4 asks the same; under the disguise Enter ends the program at
#   once, saving nothing; and Qt says nothing.
# As root, the compositor, its bus, the keyboard and the program run as the
# unprivileged user 65534, as a desktop's do.
# Usage: gnome_test.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
. "$here/../lib/x11.sh"
. "$here/../lib/wayland.sh"

user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
private=$(mktemp -d "${TMPDIR:-/tmp}/wordstrip-gnome.XXXXXX")
chmod 755 "$private"
mkdir -m 700 "$private/runtime"
mkdir "$private/drill" "$private/home"
printf 'cat_kot\r\ndog_pyos\r\n' >"$private/drill/words.txt"
cp "$program" "$private/wordstrip" # the build folder may be closed to the user
cp "$here/mutter_keys.py" "$private/"
[ ${#user[@]} -eq 0 ] || chown 65534:65534 "$private/runtime" "$private/drill" "$private/home" \
  "$private/drill/words.txt"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$private"' EXIT
as_user=("${user[@]}" env -i HOME="$private/home" PATH=/usr/bin:/bin LANG=C.UTF-8
  XDG_RUNTIME_DIR="$private/runtime")

# A session bus of the compositor's own, as a GNOME session has.
"${as_user[@]}" dbus-daemon --session --nofork --print-address=1 >"$private/bus" 2>"$work/bus.log" &
pids+=($!)
wait_for '[ -s "$private/bus" ]' || skip "no session bus: $(cat "$work/bus.log")"
as_user+=(DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$private/bus")")
"${as_user[@]}" mutter --headless --virtual-monitor 1024x768 --no-x11 \
  --wayland-display=wordstrip-test >"$work/mutter.log" 2>&1 &
pids+=($!)
# mutter names its remote desktop service once it runs.
"${as_user[@]}" gdbus wait --session --timeout 20 org.gnome.Mutter.RemoteDesktop ||
  skip "mutter did not start here: $(cat "$work/mutter.log")"
as_user+=(WAYLAND_DISPLAY=wordstrip-test)
# A keyboard on the seat from the start, as on a desktop.
coproc KEYS { "${as_user[@]}" "$private/mutter_keys.py" 2>"$work/keys.log"; }
pids+=("$KEYS_PID")
read -r -t 10 answer <&"${KEYS[0]}" && [ "$answer" = ready ] ||
  skip "mutter's remote desktop gave no keyboard: $(cat "$work/keys.log")"
keys() {
  echo "$*" >&"${KEYS[1]}"
  read -r -t 10 answer <&"${KEYS[0]}" && [ "$answer" = typed ] ||
    fail "could not type $*: $(cat "$work/keys.log")"
}

cd "$private/drill"
start_traced
# The first buffer of the window fixed at $1 x $2, as "WIDTH, HEIGHT".
first_buffer() {
  awk -v w="$1, $2" '
    /xdg_toplevel@[0-9]+\.set_min_size\(/ { pending = index($0, "(" w ")") > 0 }
    pending && /create_buffer\(new id wl_buffer@[0-9]+, 0, / {
      match($0, /, 0, [0-9]+, [0-9]+/); print substr($0, RSTART + 5, RLENGTH - 5); exit }' "$work/run.log"
}
# Nothing of Mesa's GL stack is mapped into the program now.
no_gl() {
  local gl
  gl=$(grep -o -E '/[^ ]*(EGL_mesa|_dri|LLVM|glapi|wayland-egl)[^ /]*$' "/proc/$app/maps" | sort -u || true)
  [ -z "$gl" ] || fail "the GL stack was loaded $1: $gl"
}

wait_for '[ "$(focus_moves)" -ge 1 ]' || fail "the setup window did not get the keyboard"
trace 'zxdg_decoration_manager_v1' && fail "mutter offered frames drawn for the windows: not the case this test is for"
# The client area, 289 x 94, with the row above it: as tall as the row asks.
row=$(first_buffer 289 130)
[ "$row" = '289, 130' ] ||
  fail "the setup window's first buffer is '$row', not its 289 x 94 client area under a 36-pixel row"
no_gl "for the setup window"
echo "the program draws its own frame: the setup window's first buffer is $row"

moves=$(focus_moves)
keys RETURN # "run" has the focus
wait_for 'trace "set_title(\"wordstrip\")" && [ "$(focus_moves)" -gt $moves ]' ||
  fail "Enter on the setup window showed no box about the new profile"
no_gl "for the box"
moves=$(focus_moves)
keys RETURN
wait_for 'trace "set_min_size(638, 64)" && [ "$(focus_moves)" -gt $moves ]' ||
  fail "the drill window did not show, with its row, with the keyboard"
[ "$(first_buffer 638 64)" = '638, 64' ] || fail "the drill window's first buffer is '$(first_buffer 638 64)'"
[ -f vorn ] || fail "the run made no profile"
no_gl "for the drill window"
echo "Enter ran the drill; the drill window, 638 x 28 under its row, has the keyboard"

moves=$(focus_moves)
keys SPACE LEFTSHIFT+7 TAB RETURN
wait_for 'trace "set_title(\"Confirm\")" && [ "$(focus_moves)" -gt $moves ]' ||
  fail "no question from Exit: Shift+7 did not close the disguise, or Tab did not reach Exit"
no_gl "for the question"
echo "Shift+7 closed the disguise; Exit asked"
keys ESC # Cancel
back_after_box() {
  awk '/-> xdg_toplevel@[0-9]+\.destroy\(\)/ { closed = NR }
       /wl_keyboard@[0-9]+\.enter\(/ { entered = NR }
       END { exit !(closed && entered > closed) }' "$work/run.log"
}
wait_for back_after_box || fail "the drill window did not get the keyboard back"
# Alt+F4 is mutter's: it asks the window to close, which asks as Exit does.
asked=$(grep -c 'set_title("Confirm")' "$work/run.log")
keys LEFTALT+F4
wait_for '[ "$(grep -c "set_title(\"Confirm\")" "$work/run.log")" -gt $asked ]' ||
  fail "Alt+F4 on the drill window did not ask \"Exiting. Write your result?\""
keys ESC # Cancel
wait_for back_after_box || fail "the drill window did not get the keyboard back after Alt+F4"
echo "Alt+F4 asked too, and Esc cancelled"
no_gl "through the drill"
keys SPACE RETURN
expect_ended_unsaved
echo "no GL library was loaded at any step"

expect_no_warning
