# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers shared by the tests that drive the real program on a display.
# Sourced, not run.

# The end of a desktop test: fail shows what the program said ($work/run.log);
# skip says why this machine cannot run the test (CTest's skip code, 77).
fail() {
  echo "FAIL: $*"
  echo "--- program output"
  cat "$work/run.log" 2>/dev/null || true
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Waits up to 10 seconds for the shell condition $1.
wait_for() {
  local deadline=$((SECONDS + 10))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# The visible window whose title matches $1 and whose geometry line matches $2
# (of process $3 when given), waiting up to 10 seconds for it.
window() {
  local deadline=$((SECONDS + 10)) w
  local by_pid=()
  [ -n "${3-}" ] && by_pid=(--all --pid "$3")
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible "${by_pid[@]}" --name "$1" 2>/dev/null); do
      if xdotool getwindowgeometry "$w" | grep -q "$2"; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Focuses window $1, then types the keys that follow. Without a window manager
# nothing gets the focus by itself.
press() {
  xdotool windowfocus --sync "$1"
  shift
  xdotool key "$@"
}

# Replaces the X server's monitors with the layout given, one "NAME WxH+X+Y" an
# argument; the first holds the server's output "screen" and is the primary one,
# so that no automatic monitor covering the whole screen stays. The server must
# run with -noreset, or the monitors vanish whenever no client is connected.
set_monitors() {
  local name monitor size place first=1
  for name in $(xrandr --listmonitors | sed -n 's/^ *[0-9]*: [+*]*\([^ ]*\) .*/\1/p'); do
    xrandr --delmonitor "$name" 2>/dev/null || true # the automatic one cannot be deleted
  done
  for monitor in "$@"; do
    name=${monitor%% *} place=${monitor#* }
    size=${place%%+*} place=${place#"$size"}
    # Any physical size will do; xrandr wants one.
    if [ $first -eq 1 ]; then
      xrandr --setmonitor "$name" "${size%x*}/300x${size#*x}/200$place" screen
      first=0
    else
      xrandr --setmonitor "$name" "${size%x*}/300x${size#*x}/200$place" none
    fi
  done
}

# The on-screen rectangle of window $1 as "X Y WIDTH HEIGHT".
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Whether the rectangle "X Y WIDTH HEIGHT" ($1) lies wholly on the monitor "WxH+X+Y" ($2).
lies_on() {
  local x y w h mw mh mx my
  read -r x y w h <<<"$1"
  mw=${2%%x*} mh=${2#*x} mh=${mh%%+*}
  mx=${2#*+} my=${mx#*+} mx=${mx%%+*}
  [ "$x" -ge "$mx" ] && [ "$y" -ge "$my" ] && [ $((x + w)) -le $((mx + mw)) ] &&
    [ $((y + h)) -le $((my + mh)) ]
}
