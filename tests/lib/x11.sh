# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers shared by the tests that drive the real program on a display.
# Sourced, not run.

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
