#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows on two monitors under openbox, each layout a fresh run of the program:
# - a laptop panel bottom-aligned on the left of a larger monitor, where the
#   windows' usual places lie on no monitor: the setup window, the box about the
#   new profile and the drill window all open on the primary monitor (the laptop);
# - two monitors side by side, the setup window moved to the right one before
#   "run": the box and the drill window follow it there.
# Usage: monitors_test.sh PROGRAM WORK_DIR (under xvfb-run with -noreset and a
# screen of at least 3840 x 1080)
set -euo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../lib/x11.sh"
# The program's client window that the window manager lists under the name $1, other than $2.
client() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    [ "$(xprop -id "$w" _NET_WM_PID | grep -o '[0-9]*$')" = "$app" ] &&
      xprop -id "$w" WM_NAME | grep -q "= \"$1\"$" && [ "$w" != "${2:-}" ] &&
      { echo "$w"; return 0; }
  done
  return 1
}
# Fails unless window $1 (called $2) comes to lie wholly on monitor $3 ("WxH+X+Y").
check_on() {
  local window=$1 monitor=$3 place
  [ -n "$window" ] || fail "no $2"
  wait_for 'place=$(geometry_of "$window") && lies_on "$place" "$monitor"' ||
    fail "$2 at $place is not on the monitor $3"
  echo "$2 at $place, on the monitor $3"
}
# Starts the program in a fresh folder; sets $app and $setup.
start() {
  rm -rf "$work/run"
  mkdir -p "$work/run"
  printf 'cat_kot\r\n' >"$work/run/words.txt"
  (cd "$work/run" && exec env QT_QPA_PLATFORM=xcb "$program" </dev/null >"$work/run.log" 2>&1) &
  app=$!
  pids+=("$app")
  wait_for 'setup=$(client " ")' || fail "the window manager lists no setup window"
}
# "run": Enter on the setup window, the box about the new profile on monitor $1,
# then the drill window on monitor $1.
run_on() {
  local box drill
  xdotool windowactivate --sync "$setup" key Return
  wait_for 'box=$(client wordstrip)' || fail "\"run\" showed no box"
  check_on "$box" "the box" "$1"
  xdotool windowactivate --sync "$box" key Return
  wait_for 'drill=$(client " " "$setup")' || fail "the window manager lists no drill window"
  check_on "$drill" "the drill window" "$1"
  kill "$app"
  wait "$app" 2>/dev/null || true
}

set_monitors "laptop 1366x768+0+312" "big 1920x1080+1366+0"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  skip "openbox did not start: $(cat "$work/openbox.log")"

echo "a laptop panel bottom-aligned left of a larger monitor:"
start
check_on "$setup" "the setup window" "1366x768+0+312"
run_on "1366x768+0+312"

echo "two monitors side by side, the setup window moved to the right one:"
set_monitors "left 1920x1080+0+0" "right 1920x1080+1920+0"
openbox --reconfigure
start
check_on "$setup" "the setup window" "1920x1080+0+0"
xdotool windowmove --sync "$setup" 2300 400
check_on "$setup" "the setup window" "1920x1080+1920+0"
run_on "1920x1080+1920+0"
