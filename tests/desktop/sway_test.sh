#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on a Wayland compositor that draws the windows' frames itself
# (sway, headless, which offers xdg-decoration):
# - the setup window gets its frame from the compositor, its first buffer is
#   exactly its client area, and Mesa's GL stack is never loaded;
# - keys typed through the compositor's virtual keyboard (wtype) drive it as on
#   X11: Enter runs the drill and answers the new-profile box; Space opens the
#   disguise and Shift on the 7 key closes it, although the keymap makes that key
#   type "7"; Tab and Enter reach Exit, whose question Esc cancels; under the
#   disguise Enter ends the program at once, saving nothing; and Qt says nothing.
# sway refuses to run as root: then the compositor, the keyboard and the program
# run as the unprivileged user 65534.
# Usage: sway_test.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/../lib/x11.sh"
. "$(dirname "$0")/../lib/wayland.sh"

user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
# A folder of the user's that it can reach wherever the build lies.
private=$(mktemp -d "${TMPDIR:-/tmp}/wordstrip-sway.XXXXXX")
chmod 755 "$private"
mkdir -m 700 "$private/runtime"
mkdir "$private/drill"
printf 'cat_kot\r\ndog_pyos\r\n' >"$private/drill/words.txt"
printf 'xwayland disable\n' >"$private/sway.conf"
cp "$program" "$private/wordstrip" # the build folder may be closed to the user
[ ${#user[@]} -eq 0 ] || chown 65534:65534 "$private/runtime" "$private/drill" "$private/drill/words.txt"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$private"' EXIT
# A command as the user, with nothing of this shell's environment; each execs
# the next, so that $! is the command's own process.
as_user=("${user[@]}" env -i HOME="$private" PATH=/usr/bin:/bin LANG=C.UTF-8
  XDG_RUNTIME_DIR="$private/runtime")

"${as_user[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$private/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
socket() { find "$private/runtime" -name 'wayland-*' -type s -printf '%f\n' | head -n 1; }
wait_for '[ -n "$(socket)" ]' || skip "sway did not start here: $(cat "$work/sway.log")"
as_user+=(WAYLAND_DISPLAY="$(socket)")
# A keyboard on the seat from the start, as on a desktop: one that appeared only
# while a key is typed would reach the program after the key.
"${as_user[@]}" wtype -s 3600000 -k F24 &
pids+=($!)
keys() { "${as_user[@]}" wtype "$@" || fail "wtype could not type $*"; }

cd "$private/drill"
start_traced
wait_for '[ "$(focus_moves)" -ge 1 ]' || fail "the setup window did not get the keyboard"

# The frame mode the compositor gave the window whose decoration object was made
# last: by now the setup window's, after the one the program asked with at start.
last_frame_mode() {
  awk '/get_toplevel_decoration\(new id zxdg_toplevel_decoration_v1@/ {
         match($0, /new id zxdg_toplevel_decoration_v1@[0-9]+/)
         id = substr($0, RSTART + 35, RLENGTH - 35); mode = "none" }
       id != "" && index($0, "zxdg_toplevel_decoration_v1@" id ".configure(") {
         match($0, /configure\([0-9]+/); mode = substr($0, RSTART + 10, RLENGTH - 10) }
       END { print mode }' "$work/run.log"
}
# Qt leaves the choice to the compositor (unset_mode), which draws the frame (2).
mode=$(last_frame_mode)
[ "$mode" = 2 ] || fail "the compositor was not left to draw the setup window's frame (mode $mode)"
first=$(grep -m 1 -o 'wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' \
  "$work/run.log" | sed 's/.*, 0, //')
[ "$first" = '289, 94' ] || fail "the setup window's first buffer is '$first', not its client area 289, 94"
echo "the compositor draws the frame; the first buffer is the client area, $first"

moves=$(focus_moves)
keys -k Return # "run" has the focus
wait_for 'trace "set_title(\"wordstrip\")" && [ "$(focus_moves)" -gt $moves ]' ||
  fail "Enter on the setup window showed no box about the new profile"
moves=$(focus_moves)
keys -k Return
wait_for 'trace "set_min_size(638, " && [ "$(focus_moves)" -gt $moves ]' ||
  fail "the drill window did not show with the keyboard"
[ -f vorn ] || fail "the run made no profile"
echo "Enter ran the drill; the drill window has the keyboard"

gl=$(grep -o -E '/[^ ]*(EGL_mesa|_dri|LLVM|glapi|wayland-egl)[^ /]*$' "/proc/$app/maps" | sort -u || true)
[ -z "$gl" ] || fail "the GL stack was loaded: $gl"
echo "no GL library is loaded"

# wtype gives each key the next free code of its own keymap: after seven unused
# keys, "7" comes on the code of the digit row's 7 key, held with Shift.
moves=$(focus_moves)
keys -k space -k F13 -k F14 -k F15 -k F16 -k F17 -k F18 -M shift -k 7 -m shift -k Tab -k Return
wait_for 'trace "wl_keyboard@[0-9]*\.key([0-9]*, [0-9]*, 8, 1)"' ||
  fail "the 7 key's code (8) did not come: wtype gave \"7\" another code"
wait_for 'trace "set_title(\"Confirm\")" && [ "$(focus_moves)" -gt $moves ]' ||
  fail "no question from Exit: Shift+7 did not close the disguise, or Tab did not reach Exit"
echo "Shift+7 closed the disguise; Exit asked"
keys -k Escape # Cancel
# The keyboard comes back to the drill window once the box has gone: counting
# keyboard entries alone could count a second one of the box's own.
back_after_box() {
  awk '/-> xdg_toplevel@[0-9]+\.destroy\(\)/ { closed = NR }
       /wl_keyboard@[0-9]+\.enter\(/ { entered = NR }
       END { exit !(closed && entered > closed) }' "$work/run.log"
}
wait_for back_after_box || fail "the drill window did not get the keyboard back"
keys -k space -k Return
expect_ended_unsaved

expect_no_warning
