#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A first run of the installed program on the installed sample word list, as a
# user would make it: press "run", confirm the new profile, mark one word as
# learned with "0", leave by Exit and answer Yes. The saved profile must then
# hold one byte per sample entry, exactly one of them 0 and the others 7.
# Needs the root unpacked by check_deb.sh. Usage: check_first_run.sh ROOT WORK_DIR
# (run under xvfb-run).
set -euo pipefail
root=$1 work=$2

rm -rf "$work"
mkdir -p "$work"
cp "$root/usr/share/wordstrip/words.txt" "$work/"
entries=$(tr -cd '\r' <"$work/words.txt" | wc -c)

cd "$work"
# On the X server that xvfb-run started, even when the tests run offscreen.
QT_QPA_PLATFORM=xcb "$root/usr/bin/wordstrip" </dev/null >"$work/run.log" 2>&1 &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

fail() {
  echo "FAIL: $*"
  cat "$work/run.log"
  exit 1
}

. "$(dirname "$0")/../lib/x11.sh"

setup=$(window '^ $' 'Geometry: 289x94' "$app") || fail "the setup window did not show"
press "$setup" Return # "run" has the focus
box=$(window '^wordstrip$' '.' "$app") || fail "no message about the new profile"
press "$box" Return
drill=$(window '^ $' 'Geometry: 638x' "$app") || fail "the drill window did not show"
[ -f vorn ] || fail "no profile was created"
press "$drill" 0 # mark the first word as learned
press "$drill" Tab Return # Exit
confirm=$(window '^Confirm$' '.' "$app") || fail "Exit did not ask whether to save"
press "$confirm" Return # Yes is the default

status=0
wait $app || status=$?
trap - EXIT
[ $status -eq 0 ] || fail "the program ended with status $status"

size=$(stat -c %s vorn)
[ "$size" -eq "$entries" ] || fail "profile has $size bytes for $entries entries"
zeros=$(od -An -tu1 -v vorn | tr -s ' ' '\n' | grep -c '^0$' || true)
sevens=$(od -An -tu1 -v vorn | tr -s ' ' '\n' | grep -c '^7$' || true)
[ "$zeros" -eq 1 ] && [ "$sevens" -eq $((entries - 1)) ] ||
  fail "profile holds $zeros learned and $sevens new entries, want 1 and $((entries - 1))"
echo "first run on the sample list of $entries entries: one learned, profile saved"
