#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on a Wayland compositor (weston, headless): it starts natively,
# its setup window appears as a fixed-size top-level window with the caption " "
# under the desktop file name "wordstrip", with the program's own title row
# because this compositor draws no frames, no library of Mesa's GL stack is
# mapped, and Qt prints no warning. The headless compositor takes no input, so
# the program is stopped from outside (tests/desktop/gnome_test.sh drives a
# whole drill on mutter).
# Usage: wayland_test.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY
printf 'cat_kot\r\n' >"$work/words.txt"

. "$(dirname "$0")/../lib/x11.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- program output (without the protocol trace)"
  grep -v '^\[' "$work/run.log" || true
  exit 1
}

weston --backend=headless-backend.so --socket=wordstrip-test --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
if ! wait_for '[ -S "$XDG_RUNTIME_DIR/wordstrip-test" ]'; then
  echo "SKIPPED: weston did not start here:"
  cat "$work/weston.log"
  exit 77
fi

# The protocol trace shows what the program asks of the compositor.
cd "$work"
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wordstrip-test WAYLAND_DEBUG=client \
  "$program" </dev/null >"$work/run.log" 2>&1 &
app=$!
pids+=("$app")

# Shown: a buffer on the top-level surface, and the compositor put it on its output.
trace() { grep -q "$1" "$work/run.log"; }
wait_for 'trace "wl_surface@[0-9]*\.enter(wl_output@"' || fail "no window appeared on the compositor's output"
kill -0 "$app" 2>/dev/null || fail "the program ended"
trace 'xdg_toplevel@[0-9]*\.set_app_id("wordstrip")' || fail "the window has not the desktop file name wordstrip"
trace 'xdg_toplevel@[0-9]*\.set_title(" ")' || fail "the window's caption is not \" \""
# The client area, 289 x 94, with the program's title row of 36 pixels above it.
trace 'xdg_toplevel@[0-9]*\.set_min_size(289, 130)' && trace 'xdg_toplevel@[0-9]*\.set_max_size(289, 130)' ||
  fail "the setup window is not fixed at 289 x 94 under its title row"
trace 'wl_surface@[0-9]*\.attach(wl_buffer@' || fail "nothing was drawn"
echo "the setup window shows on Wayland: 289 x 94 under its row, caption \" \", app id wordstrip"
# The frame is drawn into the window's own buffer: taller than the client area.
read -r width height < <(grep -m 1 -o 'wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' \
  "$work/run.log" | sed 's/.*, 0, \([0-9]*\), \([0-9]*\)$/\1 \2/')
[ "${width:-0}" -eq 289 ] && [ "${height:-0}" -gt 94 ] ||
  fail "the setup window has no frame of its own: its first buffer is ${width:-?} x ${height:-?}"
echo "the program drew its frame: the first buffer is $width x $height"
# Qt's own frame would have loaded Mesa through its EGL buffer integration.
gl=$(grep -o -E '/[^ ]*(EGL_mesa|_dri|LLVM|glapi|wayland-egl)[^ /]*$' "/proc/$app/maps" | sort -u || true)
[ -z "$gl" ] || fail "the GL stack was loaded: $gl"
echo "no GL library is loaded"

kill "$app"
wait "$app" 2>/dev/null || true
# Every line that is not the protocol trace is something the program or Qt said.
said=$(grep -v '^\[' "$work/run.log" || true)
[ -z "$said" ] || fail "the program printed: $said"
echo "no warning from Qt"
