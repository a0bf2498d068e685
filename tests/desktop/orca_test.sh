#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The drill with the Orca screen reader, as a blind learner meets it: Orca runs
# with its own home and preferences and speaks through speech-dispatcher's dummy
# module; what it says is the "SPEECH OUTPUT:" lines of its debug log. Checks
# each text said, once, after each step:
# - the setup window by the program's name;
# - the drill window, its answer box, then the first question;
# - a right answer: "yes" and the next question;
# - a wrong answer: the hint; one more: "NO!" and the next question;
# - "1": the answer; "2": the note;
# - Space: the decoy's status line, and nothing of the drill while it shows,
#   whatever is typed; "&": the drill's lines again.
# Usage: orca_test.sh PROGRAM WORK_DIR (run under xvfb-run and dbus-run-session)
set -euo pipefail
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"/{home,config/speech-dispatcher,data,cache,runtime,orca,drill}
chmod 700 "$work/runtime"
# Two copies of one entry: every card asks "cat", whichever the draw picks. The
# answer is typed in the US layout: xdotool types other letters by remapping a
# key for a moment, which a program slowed down by the screen reader misses.
printf 'cat_kot_домашний_k\ncat_kot_домашний_k\n' >"$work/drill/words.txt"
printf '\7\7' >"$work/drill/vorn"

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../lib/x11.sh"
log=$work/orca.log
# The shared fail, with what Orca said before the program's output.
fail() {
  echo "FAIL: $*"
  echo "--- what Orca said"
  spoken
  echo "--- program output"
  cat "$work/run.log" 2>/dev/null || true
  exit 1
}

# Nothing of the user's: a private home, preferences and speech settings. The
# dummy module speaks into nothing; it needs libao, as no sound server runs here.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
  XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF

# Accessibility switched on, as a desktop with a screen reader has it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null || skip "no accessibility bus"
# Orca writes its debug log through a buffer, line by line only to a terminal:
# script(1) gives it one and copies what it writes to the log as it comes.
script --quiet --flush --command \
  "orca --user-prefs '$work/orca' --debug-file /dev/stdout" "$log" </dev/null >/dev/null 2>&1 &
pids+=($!)
spoken() { tr -d '\r' <"$log" 2>/dev/null | grep -a 'SPEECH OUTPUT:' || true; }
wait_for '[ -n "$(spoken)" ]' || skip "Orca did not start: $(tr -d '\r' <"$log")"

# What Orca said since the mark, one utterance a line, without its quotes and voice.
mark() { start=$(spoken | wc -l); }
said() {
  spoken | tail -n +$((start + 1)) |
    sed -n -e "s/.*SPEECH OUTPUT: '\(.*\)' \?{[^{}]*}\$/\1/p;t" -e "s/.*SPEECH OUTPUT: '\(.*\)'\$/\1/p"
}
# Whether Orca said the texts in $expected in this order since the mark, each as
# a whole utterance (with or without Orca's closing full stop).
said_in_order() {
  local text i=0
  local -a lines
  mapfile -t lines < <(said)
  for text in "${expected[@]}"; do
    while [ $i -lt ${#lines[@]} ] && [ "${lines[i]}" != "$text" ] && [ "${lines[i]}" != "$text." ]; do
      i=$((i + 1))
    done
    [ $i -lt ${#lines[@]} ] || return 1
    i=$((i + 1))
  done
}
# Waits until Orca has said the texts $@ in this order since the mark, then a
# while for anything more that the step makes it say; fails if it said one of
# them more than once.
expect() {
  expected=("$@")
  wait_for said_in_order || fail "Orca did not say: $(printf "'%s' " "$@")- it said: $(said | tr '\n' '|')"
  sleep 1
  local text times
  for text in "$@"; do
    times=$(said | grep -cxF -e "$text" -e "$text." || true)
    [ "$times" -eq 1 ] || fail "Orca said '$text' $times times: $(said | tr '\n' '|')"
  done
  echo "said: $(said | tr '\n' '|')"
}

cd "$work/drill"
mark
QT_QPA_PLATFORM=xcb "$program" </dev/null >"$work/run.log" 2>&1 &
app=$!
pids+=("$app")
setup=$(window '^ $' '' "$app") || fail "no setup window"
xdotool windowfocus --sync "$setup"
expect wordstrip "run push button"

mark
xdotool key Return
drill=""
wait_for 'drill=$(xdotool search --onlyvisible --all --pid "$app" --name "^ \$" | grep -vx "$setup")' ||
  fail "no drill window"
xdotool windowfocus --sync "$drill"
expect wordstrip "answer text" cat

mark
xdotool type --delay 50 kot
xdotool key Return
expect 'yes. cat'

mark
xdotool type --delay 50 x
xdotool key Return
expect '<-> 1  k'
mark
xdotool key Return
expect 'NO! cat'

mark
xdotool key 1
expect kot
mark
xdotool key 2
expect домашний

mark
xdotool key space
expect 'Exit push button' 'SMR Antivirus monitor Ver 1.5. state: ON'
mark
xdotool key 1 2 0 x
sleep 2
said | grep -E 'cat|kot|домашний|yes|NO!|<->' && fail "Orca spoke of the drill while the disguise showed"
echo "said while disguised: $(said | tr '\n' '|')"

mark
xdotool key ampersand
expect 'домашний. cat'

# Esc pressed, and released only once the program has ended. With a screen
# reader listening, Qt hands each key to it first and holds a copy until it
# answers; the program ends on the press, and a release still waiting for the
# answer is a copy Qt never frees (LeakSanitizer reports it in the asan build).
xdotool keydown Escape
wait_for '! kill -0 $app 2>/dev/null' || fail "Esc did not end the program"
xdotool keyup Escape
status=0
wait "$app" || status=$?
[ $status -eq 0 ] || fail "the program ended with status $status"
[ ! -s "$work/run.log" ] || { echo "--- the program said:"; cat "$work/run.log"; }
