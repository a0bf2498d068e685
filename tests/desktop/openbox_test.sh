#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The program under a real window manager (openbox) on its own X server, driven
# by real key presses, as a user meets it on an X11 desktop:
# - the setup window gets the keyboard without a click, is listed by the window
#   manager as an ordinary fixed-size window of class "wordstrip" with the
#   program's icon, and offers no maximise;
# - Enter runs the drill; the box about the new profile belongs to the setup
#   window and sits in the middle of the screen;
# - the drill window is listed and has the keyboard;
# - Exit, then Cancel, gives the keyboard back to the answer box (Space then opens
#   the disguise instead of pressing Exit again); the window manager's Close
#   (Alt+F4) asks the same question;
# - in the Russian layout, Shift+7 on the Exit button closes the disguise;
# - Esc ends the program.
# Usage: openbox_test.sh PROGRAM WORK_DIR (run under xvfb-run)
set -euo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
printf 'cat_kot\r\ndog_pyos\r\n' >"$work/words.txt"

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../lib/x11.sh"
root_window_list() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true; }
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n 1; }
focused() { printf '0x%x\n' "$(xdotool getwindowfocus)"; }
name() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
pid_of() { xprop -id "$1" _NET_WM_PID | grep -o '[0-9]*$'; }
icon_sizes() { xprop -id "$1" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*):.*/\1/p' | sort -n | tr '\n' ' '; }
# The program's client window that the window manager lists under the name $1, other than $2.
client() {
  local w
  for w in $(root_window_list); do
    [ "$(pid_of "$w")" = "$app" ] && [ "$(name "$w")" = "$1" ] && [ "$w" != "${2:-}" ] &&
      { echo "$w"; return 0; }
  done
  return 1
}
# An ordinary window of class wordstrip, as the desktop entry expects.
check_ordinary() {
  local type class
  type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE)
  class=$(xprop -id "$1" WM_CLASS)
  echo "$2: $type; $class"
  case $type in *UTILITY*) fail "$2 is a utility window: $type" ;; esac
  case $type in *_NET_WM_WINDOW_TYPE_NORMAL*) ;; *) fail "$2 is not an ordinary window: $type" ;; esac
  [ "$class" = 'WM_CLASS(STRING) = "wordstrip", "wordstrip"' ] || fail "$2 has $class"
  # Fixed size: the smallest and the largest size the window allows are the same.
  local hints min max
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  min=$(echo "$hints" | sed -n 's/.*minimum size: //p')
  max=$(echo "$hints" | sed -n 's/.*maximum size: //p')
  [ -n "$min" ] && [ "$min" = "$max" ] || fail "$2 can be resized: $hints"
  # No maximise: neither among the actions the window manager offers nor among the
  # functions the window asks for (Motif's MWM_FUNC_MAXIMIZE, 16).
  local actions functions
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case $actions in *MAXIMIZE* | *RESIZE*) fail "$2 may be maximised or resized: $actions" ;; esac
  functions=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = [^,]*, \([^,]*\),.*/\1/p')
  [ -n "$functions" ] && [ $((functions & 16)) -eq 0 ] || fail "$2 asks for maximise: functions $functions"
  # The program's own icon in the sizes it carries, for panels that read it from the
  # window; the setup window gets it just after its first paint.
  wait_for "[ \"\$(icon_sizes $1)\" = '16 24 32 48 64 ' ]" ||
    fail "$2 has the icons '$(icon_sizes "$1")', not wordstrip's 16 to 64"
}

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  skip "openbox did not start: $(cat "$work/openbox.log")"

cd "$work"
QT_QPA_PLATFORM=xcb "$program" </dev/null >"$work/run.log" 2>&1 &
app=$!
pids+=("$app")

wait_for 'setup=$(client " ")' || fail "the window manager lists no setup window"
check_ordinary "$setup" "setup window"
wait_for '[ "$(active)" = "$setup" ] && [ "$(focused)" = "$setup" ]' ||
  fail "the setup window did not get the keyboard (active $(active), focus $(focused))"
echo "setup window $setup has the keyboard without a click"

xdotool key Return # "run" has the focus
wait_for 'box=$(client wordstrip)' || fail "Enter on the setup window showed no box"
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ "$transient" = "$setup" ] || fail "the box belongs to '$transient', not the setup window"
eval "$(xdotool getwindowgeometry --shell "$box")"
screen=($(xdotool getdisplaygeometry))
dx=$((X + WIDTH / 2 - screen[0] / 2)) dy=$((Y + HEIGHT / 2 - screen[1] / 2))
# Centred by the program; the window manager may shift it by its frame.
[ ${dx#-} -le 32 ] && [ ${dy#-} -le 32 ] || fail "the box is $dx, $dy pixels off the screen's centre"
wait_for '[ "$(focused)" = "$box" ]' || fail "the box did not get the keyboard"
echo "the box belongs to the setup window, $dx, $dy pixels off the centre, and has the keyboard"
xdotool key Return

wait_for 'drill=$(client " " "$setup")' || fail "the window manager lists no drill window"
check_ordinary "$drill" "drill window"
wait_for '[ "$(active)" = "$drill" ] && [ "$(focused)" = "$drill" ]' ||
  fail "the drill window did not get the keyboard (active $(active), focus $(focused))"
[ -f vorn ] || fail "the run made no profile"
echo "drill window $drill has the keyboard"

xdotool key Tab Return # Exit asks
wait_for 'confirm=$(client Confirm)' || fail "Exit did not ask"
wait_for '[ "$(focused)" = "$confirm" ]' || fail "the question did not get the keyboard"
xdotool key Escape # Cancel
wait_for '! client Confirm >/dev/null && [ "$(focused)" = "$drill" ]' ||
  fail "the drill window did not get the keyboard back after Cancel"
# The window manager's Close (Alt+F4) asks the same question; Cancel keeps the drill.
xdotool key alt+F4
wait_for 'confirm=$(client Confirm)' || fail "Alt+F4 closed the drill window without asking"
wait_for '[ "$(focused)" = "$confirm" ]' || fail "the question did not get the keyboard"
xdotool key Escape # Cancel
wait_for '! client Confirm >/dev/null && [ "$(focused)" = "$drill" ]' ||
  fail "the drill window did not get the keyboard back after Cancel"
kill -0 "$app" || fail "Cancel after Alt+F4 ended the program"
echo "Alt+F4 asked; Cancel went on with the drill"
xdotool key space # the disguise, if the answer box has the focus again
sleep 0.5
client Confirm >/dev/null && fail "after Cancel the keys went to the Exit button, not the answer box"
echo "after Exit and Cancel the answer box has the keyboard"

# The disguise moved the focus to Exit; in the Russian layout Shift+7 types "?".
setxkbmap ru || skip "the X server has no Russian layout"
xdotool key shift+7
sleep 0.5
setxkbmap us
xdotool key Escape # ends the program once the answer box has the focus again
wait_for '! kill -0 $app 2>/dev/null' ||
  fail "Esc did not end the program: Shift+7 in the Russian layout left the disguise on"
status=0
wait "$app" || status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
echo "Shift+7 in the Russian layout closed the disguise; Esc ended the program"
[ ! -s "$work/run.log" ] || { echo "--- the program said:"; cat "$work/run.log"; }
